#pragma once

#include "platform/physics/Collider.h"

namespace cs {

// Upright along the object's up axis. `height` may change at run time; shorter than its two caps
// it is a sphere of `radius`.
class CapsuleCollider : public Collider {
public:
    Watched<float> radius = 0.5f;
    Watched<float> height = 2.0f;
    ColliderShape local_shape() const override;
};

}  // namespace cs
