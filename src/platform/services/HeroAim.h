#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

class Camera;

// Aims the hero's weapon where the player looks: a ray from the play camera through the
// crosshair finds the aim point (the first surface past the hero, or the far end of `range`),
// and an enemy drawn close to the crosshair pulls the aim onto itself (aim assist, as phone
// shooters do, since a thumb cannot place a crosshair on a soldier 30 m away). Every object in
// `aimed` turns to face the aim point, so bolts cloned at a muzzle fly where the crosshair
// shows; each of `beams` stretches along its parent's forward axis out to the aim point.
//
// The crosshair takes `locked_color` only when a bolt fired now would hit: the aim holds the
// enemy's body centre, led by how far the enemy moves while a bolt of `bolt_speed` flies to it,
// and a sphere of the bolt's radius swept from the muzzle to that point must meet the enemy
// first (a wall edge or the street that the thin sight line clears still stops a bolt).
class HeroAim : public Component {
public:
    Ref<SceneObject> view;       // the play camera
    Ref<SceneObject> crosshair;  // UI images: this object's and its children's
    // Switched on only while locked, so the lock shows by shape too, not by colour alone.
    Ref<SceneObject> lock_mark;
    std::vector<Ref<SceneObject>> aimed;
    std::vector<Ref<SceneObject>> beams;
    Vec2 crosshair_viewport{0.5f, 0.5f};
    float range = 80.0f;
    float assist_radius = 0.09f;    // in viewport heights, across, around the enemy's drawn body
    float vertical_assist = 0.12f;  // the same, up and down: pitching the view is coarser than turning
    float body_radius = 1.0f;       // world units: how far from its origin an enemy's body is drawn
    float bolt_radius = 0.125f;     // the bolt's collider, swept to see whether it would get through
    float bolt_speed = 40.0f;       // world units per second: how far ahead of a moving enemy to aim
    float max_lead_speed = 15.0f;   // an enemy seen moving faster was placed, not walking: no lead
    std::string enemy_tag = "Enemy";
    std::string dead_flag = "Death";  // an enemy whose animator holds this bool is no target
    Color free_color{1.0f, 1.0f, 1.0f, 0.85f};
    Color locked_color{1.0f, 0.2f, 0.15f, 1.0f};

    // Where the weapon aims this frame, and the enemy it locked on (empty when none).
    const Vec3& aim_point() const { return aim_point_; }
    SceneObject* target() const { return target_.get(); }

    void on_frame() override;

private:
    SceneObject* assisted_target(const Camera& camera, const Vec3& muzzle);
    // Where to aim at `enemy` so that a bolt from `muzzle` meets it, and whether one would.
    bool bolt_reaches(const SceneObject& enemy, const Vec3& muzzle, Vec3& aim) const;
    bool alive(const SceneObject& enemy) const;

    Vec3 aim_point_{0.0f};
    Ref<SceneObject> target_;
    // The enemy followed last frame and where its body was, for its speed.
    Ref<SceneObject> followed_;
    Vec3 followed_at_{0.0f};
    Vec3 followed_velocity_{0.0f};
    std::vector<SceneObject*> enemies_;
};

}  // namespace cs
