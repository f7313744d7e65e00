#include "platform/render/Camera.h"

#include "platform/core/Registry.h"

namespace cs {

CS_REGISTER(Camera) {
    cls.field("field_of_view", &Camera::field_of_view)
        .field("near_plane", &Camera::near_plane)
        .field("far_plane", &Camera::far_plane);
}

}  // namespace cs
