/*
 * Registers UiRect's six placement fields with the component registry, each under the same name as
 * its member.
 */
#include "platform/ui/UiRect.h"

#include "platform/core/Register.h"

namespace cs {

CS_REGISTER(UiRect) {
    cls.field("anchor", &UiRect::anchor)
        .field("pivot", &UiRect::pivot)
        .field("offset", &UiRect::offset)
        .field("size", &UiRect::size)
        .field("stretch", &UiRect::stretch)
        .field("whole_screen", &UiRect::whole_screen);
}

}  // namespace cs
