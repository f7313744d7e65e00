#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

class PlayerTasks;

// The vehicle mission's HUD: the clock, the money balance and the dialogs. Before the first
// frame it sets the sound, brings out the chosen vehicle and sets the mission's time; each frame
// it banks what the vehicle's delivery tasks report and ends the mission when the clock runs
// out. Its operations are the dialogs' buttons and the four on-screen arrows.
class GamePlayCanvasManager : public cs::Component {
public:
    // The arrows held, for whatever drives the vehicle; one value for the whole run.
    static bool left;
    static bool right;
    static bool up;
    static bool down;

    cs::Ref<cs::SceneObject> pauseDial;
    cs::Ref<cs::SceneObject> gameOverDial;
    cs::Ref<cs::SceneObject> levelCompleteDial;
    cs::Ref<cs::SceneObject> nxtBtn;
    bool isToComplete = false;
    bool isGameOver = false;
    bool isLevelComplete = false;
    cs::Ref<cs::Text> timerText;
    cs::Ref<cs::Text> earningtext;
    cs::Ref<cs::Text> totalearningtext;
    cs::Ref<cs::Text> TimeUp;
    std::int32_t levelTime = 100;
    cs::Ref<cs::SceneObject> CurrentVehicle;
    std::vector<cs::Ref<cs::SceneObject>> Ambulances;
    std::int32_t currentearning = 0;
    std::int32_t totalearning = 0;
    std::int32_t gameOverReason = 0;
    std::int32_t CheckPoint = 0;
    cs::Ref<PlayerTasks> playerscript;

    void on_start() override;
    void on_frame() override;

    // UI actions.
    void OnGamePause();
    void OnGameResume();
    void OnLevelComplete();
    void OnGameReplay();
    void OnNextLevel();
    void MainMenu();
    void MoreFun();
    void UP(bool state);
    void DOWN(bool state);
    void RIGHT(bool state);
    void LEFT(bool state);

    // The repeating clock, the time-out, and the freeze that follows a dialog by `t` seconds.
    void timerMinus();
    void OnGameOver();
    void OnLateGamePause(int t);

private:
    void choose_vehicle();
    void bank_earning();
    cs::Routine late_freeze(float seconds, bool resume_cancels);

    // Resumes so far: a freeze that a pause started falls only if no resume came after it.
    std::uint32_t resumes_ = 0;
};
