#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace cs {

class Camera;

// Aims the hero's weapon where the player looks: a ray from the play camera through the
// crosshair finds the aim point (the first surface past the hero, or the far end of `range`),
// and an enemy drawn close to the crosshair pulls the aim onto itself (aim assist, as phone
// shooters do, since a thumb cannot place a crosshair on a soldier 30 m away). Every object in
// `aimed` turns to face the aim point, so bolts cloned at a muzzle fly where the crosshair
// shows; each of `beams` stretches along its parent's forward axis out to the aim point. The
// crosshair takes `locked_color` while an enemy is under it.
class HeroAim : public Component {
public:
    Ref<SceneObject> view;       // the play camera
    Ref<SceneObject> crosshair;  // UI images: this object's and its children's
    std::vector<Ref<SceneObject>> aimed;
    std::vector<Ref<SceneObject>> beams;
    Vec2 crosshair_viewport{0.5f, 0.5f};
    float range = 80.0f;
    float assist_radius = 0.09f;     // in viewport heights, across, around the enemy's drawn body
    float vertical_assist = 0.22f;   // the same, up and down: the player turns but cannot pitch
    float body_radius = 1.0f;     // world units: how far from its origin an enemy's body is drawn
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

    Vec3 aim_point_{0.0f};
    Ref<SceneObject> target_;
    std::vector<SceneObject*> enemies_;
};

}  // namespace cs
