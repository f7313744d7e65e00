/*
 * Runs a vehicle mission's HUD from the start to its win or time-out. A repeating call lowers the
 * clock once a second, while on_frame checks it and ends the mission at zero. Pay arrives from
 * PlayerTasks in two parts, an amount in the store and a raised levelcomplete flag, and
 * bank_earning adds it to the balance and lowers the flag. The end flags keep a time-out and a win
 * from both showing a dialog. Pausing and both endings stop the game through late_freeze, which
 * halts time and audio after a delay.
 */
#include "vehicle/GamePlayCanvasManager.h"

#include <array>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/store/ProgressStore.h"
#include "shell/GameKeys.h"
#include "shell/MissionProgress.h"
#include "vehicle/PlayerTasks.h"

bool GamePlayCanvasManager::left = false;
bool GamePlayCanvasManager::right = false;
bool GamePlayCanvasManager::up = false;
bool GamePlayCanvasManager::down = false;

namespace {

// Seconds on the clock for missions 1 to 15, at position mission - 1.
constexpr std::array<std::int32_t, 15> time_table{
    250, 250, 250,                                //  1 -  3
    200, 200, 200,                                //  4 -  6
    280, 280, 280, 280, 280, 280, 280, 280, 280,  //  7 - 15
};
// Must equal the length of time_table: on_start checks the mission against this number before it
// indexes the table.
constexpr int last_mission = 15;

std::string balance(std::int32_t amount) { return "$ " + std::to_string(amount); }

}  // namespace

// The arrows are registered as shared because they are static members; the fields belong to each
// instance. The name "timerMinus" is also what on_start hands to invoke_repeating.
CS_REGISTER(GamePlayCanvasManager) {
    cls.shared("left", &GamePlayCanvasManager::left)
        .shared("right", &GamePlayCanvasManager::right)
        .shared("up", &GamePlayCanvasManager::up)
        .shared("down", &GamePlayCanvasManager::down)
        .field("pauseDial", &GamePlayCanvasManager::pauseDial)
        .field("gameOverDial", &GamePlayCanvasManager::gameOverDial)
        .field("levelCompleteDial", &GamePlayCanvasManager::levelCompleteDial)
        .field("nxtBtn", &GamePlayCanvasManager::nxtBtn)
        .field("isToComplete", &GamePlayCanvasManager::isToComplete)
        .field("isGameOver", &GamePlayCanvasManager::isGameOver)
        .field("isLevelComplete", &GamePlayCanvasManager::isLevelComplete)
        .field("timerText", &GamePlayCanvasManager::timerText)
        .field("earningtext", &GamePlayCanvasManager::earningtext)
        .field("totalearningtext", &GamePlayCanvasManager::totalearningtext)
        .field("TimeUp", &GamePlayCanvasManager::TimeUp)
        .field("levelTime", &GamePlayCanvasManager::levelTime)
        .field("CurrentVehicle", &GamePlayCanvasManager::CurrentVehicle)
        .field("Ambulances", &GamePlayCanvasManager::Ambulances)
        .field("currentearning", &GamePlayCanvasManager::currentearning)
        .field("totalearning", &GamePlayCanvasManager::totalearning)
        .field("gameOverReason", &GamePlayCanvasManager::gameOverReason)
        .field("CheckPoint", &GamePlayCanvasManager::CheckPoint)
        .field("playerscript", &GamePlayCanvasManager::playerscript)
        .op("OnGamePause", &GamePlayCanvasManager::OnGamePause)
        .op("OnGameResume", &GamePlayCanvasManager::OnGameResume)
        .op("OnLevelComplete", &GamePlayCanvasManager::OnLevelComplete)
        .op("OnGameReplay", &GamePlayCanvasManager::OnGameReplay)
        .op("OnNextLevel", &GamePlayCanvasManager::OnNextLevel)
        .op("MainMenu", &GamePlayCanvasManager::MainMenu)
        .op("MoreFun", &GamePlayCanvasManager::MoreFun)
        .op("UP", &GamePlayCanvasManager::UP)
        .op("DOWN", &GamePlayCanvasManager::DOWN)
        .op("RIGHT", &GamePlayCanvasManager::RIGHT)
        .op("LEFT", &GamePlayCanvasManager::LEFT)
        .op("timerMinus", &GamePlayCanvasManager::timerMinus)
        .op("OnGameOver", &GamePlayCanvasManager::OnGameOver)
        .op("OnLateGamePause", &GamePlayCanvasManager::OnLateGamePause);
}

// ---- mission start ---------------------------------------------------------------------

void GamePlayCanvasManager::on_start() {
    auto& store = engine().store();
    auto& audio = engine().audio();
    // An arrow held when the last scene ended never saw its release: start with all let go.
    left = right = up = down = false;

    // 0 is sound on and 1 is sound off; any other stored value leaves the volume unchanged.
    const std::int32_t sound = store.get_int(keys::sound_on);
    if (sound == 0) audio.volume = 1.0f;
    if (sound == 1) audio.volume = 0.0f;

    // Has to come before playerscript is looked up, because that component sits on the vehicle
    // chosen here.
    choose_vehicle();
    totalearningtext->text = balance(store.get_int(keys::total_earning));
    // The label is first written by the first tick, after one second: a mission of 250 seconds
    // then shows 249.
    invoke_repeating("timerMinus", 1.0f, 1.0f);
    // Without a vehicle this stays empty; on_frame and bank_earning test for that, and the clock
    // runs on.
    playerscript = CurrentVehicle ? CurrentVehicle->component_ref<PlayerTasks>() : cs::Ref<PlayerTasks>();

    const std::int32_t mission = store.get_int(keys::level);
    // Mission 5 reads index 4 and gets 200 seconds. A number outside 1 to 15 keeps the levelTime
    // and CheckPoint the component already had. PlayerTasks compares CheckPoint with its target
    // index to recognise the final target.
    if (mission >= 1 && mission <= last_mission) {
        CheckPoint = 0;
        levelTime = time_table[static_cast<std::size_t>(mission - 1)];
    }

    // Undoes the freeze of the mission before: the replay, next and menu buttons load a scene
    // without restoring time or audio themselves.
    engine().time().time_scale = 1.0f;
    audio.paused = false;
    pauseDial->set_active(false);
    levelCompleteDial->set_active(false);
    gameOverDial->set_active(false);
}

// "Vehicle" counts from 1. Nothing in the game writes it, so an absent key (read as 0) drives
// the first vehicle; a number that names no vehicle does too, with a log line.
void GamePlayCanvasManager::choose_vehicle() {
    if (Ambulances.empty()) {
        engine().log().write("GamePlayCanvasManager: no vehicle in Ambulances");
        return;
    }
    const std::int32_t chosen = engine().store().get_int(keys::vehicle);
    std::size_t index = 0;
    // With three vehicles, 3 gives index 2, while 4 or -1 is logged and keeps index 0. Testing for
    // at least 1 first keeps a negative number out of the unsigned cast.
    if (chosen >= 1 && static_cast<std::size_t>(chosen) <= Ambulances.size())
        index = static_cast<std::size_t>(chosen - 1);
    else if (chosen != 0)
        engine().log().write("GamePlayCanvasManager: no vehicle " + std::to_string(chosen) + ", driving vehicle 1");
    CurrentVehicle = Ambulances[index];
    CurrentVehicle->set_active(true);
}

// ---- each frame ------------------------------------------------------------------------

void GamePlayCanvasManager::on_frame() {
    // Banked before the time-out check, so pay reported by the vehicle still reaches the balance
    // in the frame that ends the mission.
    bank_earning();
    // A mission already won does not time out in the seconds before its dialog or its freeze:
    // the final target reached in the clock's last second is a win.
    const bool delivered = playerscript && playerscript->delivered;
    // levelTime stays at 0 once the clock has run out, so isGameOver is what keeps this branch
    // from running again in the next frame.
    if (levelTime <= 0 && !isGameOver && !isLevelComplete && !delivered) {
        TimeUp->object().set_active(true);
        OnGameOver();
    }
}

void GamePlayCanvasManager::bank_earning() {
    PlayerTasks* tasks = playerscript.get();
    if (!tasks || !tasks->levelcomplete) return;
    auto& store = engine().store();
    // The saturating sum holds a balance near the 32-bit limit at that limit instead of letting it
    // overflow.
    totalearning = cs::saturating_add(store.get_int(keys::total_earning), store.get_int(keys::earning));
    store.set_int(keys::total_earning, totalearning);
    totalearningtext->text = balance(totalearning);
    earningtext->text = "You Have Earned:500";
    // Makes the payment happen once: with the flag still up, the next frame would add the same
    // amount again.
    tasks->levelcomplete = false;
}

// ---- UI actions ------------------------------------------------------------------------

void GamePlayCanvasManager::OnGamePause() {
    pauseDial->set_active(true);
    // The game runs on for a second behind the dialog; a resume within that second cancels this
    // freeze.
    start_routine(late_freeze(1.0f, true));
}

void GamePlayCanvasManager::OnGameResume() {
    pauseDial->set_active(false);
    engine().time().time_scale = 1.0f;
    engine().audio().paused = false;
    ++resumes_;
}

void GamePlayCanvasManager::OnLevelComplete() {
    if (isGameOver) return;  // one dialog: the time-out came first
    isLevelComplete = true;
    // Recorded as soon as the win counts, before any button of the dialog can load another scene.
    shell::record_win(engine().store(), keys::level_unlock);
    if (engine().store().get_int(keys::level) == last_mission) nxtBtn->set_active(false);
    levelCompleteDial->set_active(true);
    OnLateGamePause(2);
}

void GamePlayCanvasManager::OnGameReplay() { engine().load_scene(scenes::loading); }

void GamePlayCanvasManager::OnNextLevel() {
    // The unlock is compared before the mission number is raised. After a win at level 4 with 5
    // unlocked, 4 >= 5 is false and only the level moves, to 5. In the other order 5 >= 5 would
    // hold and unlock mission 6 too early.
    auto& store = engine().store();
    // The win opened the next mission already; a replayed one opens nothing more.
    if (store.get_int(keys::level) >= store.get_int(keys::level_unlock))
        store.set_int(keys::level_unlock, cs::saturating_add(store.get_int(keys::level_unlock), 1));
    store.set_int(keys::level, cs::saturating_add(store.get_int(keys::level), 1));
    engine().load_scene(scenes::loading);
}

void GamePlayCanvasManager::MainMenu() { engine().load_scene(scenes::main_manu); }

void GamePlayCanvasManager::MoreFun() {}

void GamePlayCanvasManager::UP(bool state) { up = state; }
void GamePlayCanvasManager::DOWN(bool state) { down = state; }
void GamePlayCanvasManager::RIGHT(bool state) { right = state; }
void GamePlayCanvasManager::LEFT(bool state) { left = state; }

// ---- the clock and the freezes ---------------------------------------------------------

void GamePlayCanvasManager::timerMinus() {
    // The repeating call goes on after the time is up, so this keeps the count from going below
    // zero.
    if (levelTime <= 0) return;
    levelTime -= 1;
    timerText->text = std::to_string(levelTime);
}

void GamePlayCanvasManager::OnGameOver() {
    // on_frame and OnLevelComplete read this flag, and so does PlayerTasks, which then ignores any
    // target reached later.
    isGameOver = true;
    gameOverDial->set_active(true);
    OnLateGamePause(1);
}

// The freeze after an ending passes false, so a resume does not call it off.
void GamePlayCanvasManager::OnLateGamePause(int t) { start_routine(late_freeze(static_cast<float>(t), false)); }

cs::Routine GamePlayCanvasManager::late_freeze(float seconds, bool resume_cancels) {
    // A count tells overlapping pauses apart where a flag could not. Pause at count 0, resume to
    // 1, then pause again: the first freeze wakes, finds 1 against its 0 and quits, while the
    // second finds 1 against 1 and stops the game.
    const std::uint32_t resumes_before = resumes_;
    co_await cs::wait_seconds(seconds);
    if (resume_cancels && resumes_ != resumes_before) co_return;
    engine().time().time_scale = 0.0f;
    engine().audio().paused = true;
}
