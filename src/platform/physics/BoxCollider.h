#pragma once

#include "platform/physics/Collider.h"

namespace cs {

class BoxCollider : public Collider {
public:
    Vec3 size{1.0f};
    ColliderShape local_shape() const override;
};

}  // namespace cs
