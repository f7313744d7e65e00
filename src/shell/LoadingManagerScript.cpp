/*
 * Shows one briefing panel at the scene's start and, on OkBtn, shows the loading panel for 1 s
 * before the game scene loads.
 */
#include "shell/LoadingManagerScript.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/store/ProgressStore.h"
#include "shell/GameKeys.h"

CS_REGISTER(LoadingManagerScript) {
    cls.field("Click", &LoadingManagerScript::Click)
        .field("Loading", &LoadingManagerScript::Loading)
        .field("description", &LoadingManagerScript::description)
        .op("OkBtn", &LoadingManagerScript::OkBtn)
        .op("toGameplay", &LoadingManagerScript::toGameplay);
}

void LoadingManagerScript::on_start() {
    engine().input().keep_screen_awake = true;
    engine().time().time_scale = 1.0f;
    playClickSound();
    Loading->set_active(false);
    // The mission number is the index, so mission 0 takes the first panel. The other panels are
    // not switched off here: the scene must have them hidden.
    cs::at_index(description, engine().store().get_int(keys::level), "description")->set_active(true);
}

void LoadingManagerScript::OkBtn() {
    playClickSound();
    Loading->set_active(true);
    invoke("toGameplay", 1.0f);
}

void LoadingManagerScript::toGameplay() { engine().load_scene(scenes::game_play); }

void LoadingManagerScript::playClickSound() { require_component<cs::AudioSource>().play_one_shot(Click); }
