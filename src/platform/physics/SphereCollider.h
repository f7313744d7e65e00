/*
 * A collider described by a single radius, half a unit by default.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace cs {

class SphereCollider : public Collider {
public:
    Watched<float> radius = 0.5f;
    ColliderShape local_shape() const override;
};

}  // namespace cs
