#pragma once

#include <vector>

#include "hero/GameManager.h"
#include "platform/core/Component.h"

// The enemy pointer: turns each frame toward the enemy to go for, any enemy with one kill left,
// the nearest with more.
class ArrowController : public cs::Component {
public:
    cs::Ref<cs::SceneObject> enemy;
    cs::Ref<GameManager> m;
    std::vector<cs::Ref<cs::SceneObject>> gos;
    cs::Ref<cs::SceneObject> closest;

    void on_start() override;
    void on_frame() override;

    void FindClosestEnemy();

private:
    std::vector<cs::SceneObject*> tagged_;  // kept between frames, so the search allocates nothing
};
