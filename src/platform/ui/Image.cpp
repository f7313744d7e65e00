/*
 * Registers the image's sprite, colour and fill as named fields.
 */
#include "platform/ui/Image.h"

#include "platform/core/Register.h"

namespace cs {

CS_REGISTER(Image) {
    cls.field("sprite", &Image::sprite).field("color", &Image::color).field("fill_amount", &Image::fill_amount);
}

}  // namespace cs
