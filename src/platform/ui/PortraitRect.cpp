/*
 * Makes the five placement fields of PortraitRect known by name; the component holds only data,
 * which UiWalker reads when it places elements.
 */
#include "platform/ui/PortraitRect.h"

#include "platform/core/Register.h"

namespace cs {

CS_REGISTER(PortraitRect) {
    cls.field("anchor", &PortraitRect::anchor)
        .field("pivot", &PortraitRect::pivot)
        .field("offset", &PortraitRect::offset)
        .field("size", &PortraitRect::size)
        .field("stretch", &PortraitRect::stretch);
}

}  // namespace cs
