#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

class GamePlayCanvasManager;

// The delivery run of one rescue vehicle: it gathers the targets and their markers, and when the
// vehicle drives into a target it pays, halts the vehicle, and either ends the mission (the
// HUD's `CheckPoint` target) or lets the vehicle drive on after a short stop.
class PlayerTasks : public cs::Component {
public:
    cs::Ref<cs::SceneObject> LevelComplete;
    std::vector<cs::Ref<cs::SceneObject>> TargetPoints;
    cs::Ref<cs::SceneObject> Targetobj;
    cs::Ref<cs::SceneObject> currenttarget;
    std::int32_t targetpointer = 0;
    std::vector<cs::Ref<cs::SceneObject>> fruitPoints;
    cs::Ref<cs::SceneObject> fruitobj;
    cs::Ref<cs::SceneObject> currentfruit;
    bool levelcomplete = false;
    cs::Ref<GamePlayCanvasManager> gameplayscript;
    cs::Ref<cs::SceneObject> GameObj;
    std::int32_t curentearning = 0;
    std::int32_t fruitpointer = 0;
    // The final target is reached: the mission is won, though its dialog opens a second later.
    bool delivered = false;

    void on_create() override;
    void on_start() override;
    void on_trigger_enter(cs::Collider& other) override;

private:
    void find_hud();
    void halt(bool halted);
    cs::Routine Stop();
    cs::Routine dontStop();
};
