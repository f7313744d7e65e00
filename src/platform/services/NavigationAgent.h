#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

// Walks its object to a destination by itself, at `speed` along the ground, turning to face the
// way it goes (world up kept up). The walk mesh is the flat ground at the agent's own height: the
// agent keeps its height and goes straight, stopping within `stopping_distance`.
class NavigationAgent : public Component {
public:
    float speed = 3.5f;  // units per second of game time
    float stopping_distance = 0.0f;

    void on_frame() override;

    void set_destination(const Vec3& target);
    const Vec3& destination() const { return destination_; }
    // Still on its way.
    bool walking() const;
    void stop() { has_destination_ = false; }

private:
    Vec3 destination_{0.0f};
    bool has_destination_ = false;
};

}  // namespace cs
