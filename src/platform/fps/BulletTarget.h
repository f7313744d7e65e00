#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

// What a hit zone hands its bullet hits to: the health of the target the zone belongs to. The
// game's own damage component derives from it, so that the kit never names a game class.
class BulletTarget : public Component {
public:
    // One bullet hit: the damage after the zone's multiplier, the push the bullet gives (the
    // zone's forward axis times the hit force), the distance the shot flew, the zone's suffix.
    virtual void take_bullet_hit(std::int32_t damage, const Vec3& velosity, float distance, std::int32_t suffix) = 0;
};

}  // namespace cs
