/*
 * A box with full extents in `size`, one unit by default.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace cs {

class BoxCollider : public Collider {
public:
    Watched<Vec3> size{Vec3(1.0f)};
    ColliderShape local_shape() const override;
};

}  // namespace cs
