#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Template.h"

// Ends a laser bolt where it strikes the city: a bolt that touches a collider without a physics
// body (a building, a roof, the ground) leaves an `impact` flash at the contact and is removed,
// instead of sliding along the wall for the rest of its flight, and a scorch mark there. Soldiers are left to their own
// contact rules: a bolt passes on through what carries `pass_tag`.
class BoltImpact : public cs::Component {
public:
    cs::Template impact;
    std::string pass_tag = "Enemy";
    float scorch = 1.1f;  // across the mark it leaves, in metres: a laser bolt's burn, seen from a fight's distance

    void on_collision_enter(const cs::Collision& contact) override;
};
