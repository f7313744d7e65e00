#pragma once

#include <vector>

#include "hero/GameManager.h"
#include "platform/core/Component.h"

// The enemy pointer: turns each frame toward the enemy to go for, any enemy with one kill left,
// the nearest with more. With a `tilt`, it shows only the heading, laid flat on a plane leaning
// that many degrees toward a camera behind its parent (nose up for ahead), as a compass is held up
// to be read: a pointer just under the chase camera's eye would otherwise show edge-on.
class ArrowController : public cs::Component {
public:
    cs::Ref<cs::SceneObject> enemy;
    cs::Ref<GameManager> m;
    std::vector<cs::Ref<cs::SceneObject>> gos;
    cs::Ref<cs::SceneObject> closest;
    float tilt = 0.0f;  // degrees; 0 looks straight at the enemy

    void on_start() override;
    void on_frame() override;

    void FindClosestEnemy();

private:
    void point_at(const cs::Vec3& target);
    std::vector<cs::SceneObject*> tagged_;  // kept between frames, so the search allocates nothing
};
