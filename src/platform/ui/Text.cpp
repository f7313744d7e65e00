/*
 * Makes the label's text, size, colour and alignment fields known by name, with no behaviour
 * added.
 */
#include "platform/ui/Text.h"

#include "platform/core/Register.h"

namespace cs {

CS_REGISTER(Text) {
    cls.field("text", &Text::text)
        .field("font_size", &Text::font_size)
        .field("color", &Text::color)
        .field("align", &Text::align)
        .field("valign", &Text::valign);
}

}  // namespace cs
