#pragma once

#include "platform/core/Component.h"
#include "platform/fps/KitGun.h"

// A fail zone of the checkpoint mission: a soldier (tag "Enemy") walking into its trigger
// closes the scope and shows the mission-failed panel.
class LevelFailEnemy : public cs::Component {
public:
    cs::Ref<cs::SceneObject> MisisonFailed;
    cs::Ref<cs::KitGun> gun;

    void on_start() override;
    void on_trigger_enter(cs::Collider& other) override;
};
