#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/fps/FirstPersonController.h"

// Runs one checkpoint mission of the "GamePlay" scene: puts the player at the mission's spawn
// point, switches on its content group and sets the kills it takes from the checkpoint table.
// It answers the mission's panel buttons and keeps the aim from swaying.
class GameManagerScriptForSniper : public cs::Component {
public:
    std::vector<cs::Ref<cs::SceneObject>> SpwanPlayer;  // one per mission number
    cs::Ref<cs::SceneObject> Player;
    cs::Ref<cs::SceneObject> PauseDail;
    std::vector<cs::Ref<cs::SceneObject>> Levels;  // one content group per mission number
    std::int32_t CheckPoint = 0;                   // kills that complete the mission
    std::int32_t Check = 0;                        // the mission number; nothing reads it
    cs::Ref<cs::FirstPersonController> FPSmotor;

    // The mission's result, won or lost, is decided once: the first of the last kill, a
    // bystander's death and a soldier at the gate. What comes after shows no second panel.
    bool decided = false;
    bool decide() { return !std::exchange(decided, true); }

    void on_start() override;
    void on_frame() override;

    // UI actions.
    void Pause();
    void Resume();
    void OnRestart();
    void Home();
    void OnNext();
    void Rate();
    void MoreGames();
};
