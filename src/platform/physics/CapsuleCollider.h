#pragma once

#include "platform/physics/Collider.h"

namespace cs {

// Along one of the object's axes: `direction` 0 is x, 1 (upright) y, 2 z, as a bolt flies.
// `height` may change at run time; shorter than its two caps it is a sphere of `radius`.
class CapsuleCollider : public Collider {
public:
    Watched<float> radius = 0.5f;
    Watched<float> height = 2.0f;
    Watched<int> direction = 1;
    ColliderShape local_shape() const override;
};

}  // namespace cs
