#pragma once

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/services/NavigationAgent.h"

// Sends a navigation agent, once at the start, to where `EnemyNMObject` stands then.
class TrafficKilled : public cs::Component {
public:
    cs::Ref<cs::NavigationAgent> EnemyNavController;
    cs::Ref<cs::SceneObject> EnemyNMObject;
    cs::Ref<cs::Animator> animTriger;
    cs::Ref<cs::SceneObject> Cube1;

    void on_start() override;
};
