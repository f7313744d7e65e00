/*
 * Registers the canvas's settings under the field names that scene data uses; it adds no
 * behaviour.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Register.h"

namespace cs {

CS_REGISTER(Canvas) {
    cls.field("reference_size", &Canvas::reference_size)
        .field("sort_order", &Canvas::sort_order)
        .field("world_space", &Canvas::world_space)
        .field("world_size", &Canvas::world_size)
        .field("max_distance", &Canvas::max_distance);
}

}  // namespace cs
