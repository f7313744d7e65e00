#pragma once

#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

// The pixel size of a sprite of the built-in resources (assets/resources/sprites), which the
// platform's lookup by name does not give: (0, 0) when it has none or cannot be read.
namespace hostage {

cs::Vec2 sprite_size(cs::World& engine, const std::string& name);

// The end of a mission, as the rifle and the hostage both end it: the loading overlay (the HUD's
// child 15) shown, "Condition" written (1 won, 2 lost), the result screen loaded.
void end_mission(cs::World& engine, cs::SceneObject& hud, int condition);

// The collision layer of a fallen guard's limbs. The rifle's aim looks through it, so a guard
// standing behind one that just fell is under the aim in the next physics step.
inline constexpr int ragdoll_layer = 8;
inline cs::QueryFilter aim_filter() {
    cs::QueryFilter filter;
    filter.ignore_layers = 1 << ragdoll_layer;
    return filter;
}

// How far a shot reaches: a guard farther off is neither marked nor killed.
inline constexpr float shot_range = 190.0f;

// The rifle's aim ray: the first thing met from the aim origin along its forward axis, through
// fallen guards' limbs. The shot (`AimPoint`) and the scope's mark (`AimMark`) both cast this one
// ray, of one length, so that a mark never promises what the shot then misses.
std::optional<cs::RayHit> aim_ray(cs::World& engine, const cs::SceneObject& origin);

}  // namespace hostage
