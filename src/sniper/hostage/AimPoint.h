#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Input.h"
#include "platform/ui/Text.h"

// Decides what a shot of the hostage mission hits. Each physics step it casts the aim ray from
// the aim origin (child 0 of the rifle camera): with the fire button held, a guard under it
// within 190 units dies and the guard count goes down, the hostage under it dies and the mission
// is lost. The same step keeps the rifle camera's orientation in bounds: a pitch guard, no roll.
class AimPoint : public cs::Component {
public:
    std::string aimWhite;
    std::string aimRed;
    cs::Ref<cs::SceneObject> currentEnemy;
    cs::Ref<cs::SceneObject> convictKill;
    cs::Ref<cs::Text> enemiesKilledText;
    float speedToRotate = 0.0f;
    bool active = false;
    bool onceTemp = false;
    cs::Vec4 position{0.0f};  // x, y, width, height
    cs::Ref<cs::SceneObject> cam;
    cs::Ref<cs::SceneObject> can;
    cs::Touch touch;
    float yRotaion = 0.0f;
    float xRotaion = 0.0f;
    // The guard or hostage the last physics step's aim ray rested on within a shot's reach, none
    // otherwise: what a shot in that step met, and what the scope's mark shows (`AimMark`).
    cs::Ref<cs::SceneObject> under_aim;

    void on_start() override;
    void on_physics_step() override;

    // Targets of delayed calls.
    void MissionComplete();
    void LoadGameOver();

private:
    void resolve_shot();
    void count_kill();
    void keep_orientation();
};
