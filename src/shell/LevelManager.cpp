/*
 * Turns a press on the level selection into a delayed scene change. The press shows the loading
 * panel, plays the click and schedules a second method by its registered name, which loads the
 * scene.
 */
#include "shell/LevelManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/store/ProgressStore.h"
#include "shell/GameKeys.h"

CS_REGISTER(LevelManager) {
    cls.field("Click", &LevelManager::Click)
        .field("loading", &LevelManager::loading)
        .op("LevelToLoad", &LevelManager::LevelToLoad)
        .op("back", &LevelManager::back)
        .op("Loading", &LevelManager::Loading)
        .op("loadmenuscene", &LevelManager::loadmenuscene);
}

void LevelManager::LevelToLoad(int Lvl) {
    // Delayed calls run on game time, so a time scale left at 0 would keep Loading from ever being
    // called.
    engine().time().time_scale = 1.0f;
    loading->set_active(true);
    // Stored before the scene changes, since the mission number reaches other scenes through the
    // store and not as an argument.
    engine().store().set_int(keys::level, Lvl);
    playClickSound();
    invoke("Loading", 2.0f);
}

void LevelManager::Loading() {
    engine().log().write("Working");
    engine().load_scene(scenes::game_play);
}

void LevelManager::back() {
    loading->set_active(true);
    invoke("loadmenuscene", 1.0f);
    playClickSound();
}

void LevelManager::loadmenuscene() { engine().load_scene(scenes::main_manu); }

void LevelManager::playClickSound() { require_component<cs::AudioSource>().play_one_shot(Click); }
