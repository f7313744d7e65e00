/*
 * Runs the briefing between choosing a mission and playing it. At start it shows the panel for the
 * stored mission, then waits for a button. Both buttons show the loading panel and schedule their
 * scene change one second later by registered name, which leaves time for the click to be heard.
 */
#include "shell/LoadingManagerScript.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Input.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/store/ProgressStore.h"
#include "shell/GameKeys.h"

CS_REGISTER(LoadingManagerScript) {
    cls.field("Click", &LoadingManagerScript::Click)
        .field("Loading", &LoadingManagerScript::Loading)
        .field("description", &LoadingManagerScript::description)
        .op("OkBtn", &LoadingManagerScript::OkBtn)
        .op("Back", &LoadingManagerScript::Back)
        .op("toGameplay", &LoadingManagerScript::toGameplay)
        .op("toLevelSelection", &LoadingManagerScript::toLevelSelection);
}

void LoadingManagerScript::on_start() {
    engine().input().keep_screen_awake = true;
    engine().time().time_scale = 1.0f;
    playClickSound();
    // Back reads this panel's active state as its sign that a scene change is pending, so it has
    // to start hidden.
    Loading->set_active(false);
    // The stored mission number is the index itself, counted from 0: mission 2 shows the third
    // entry. The other panels are not touched, so they stay as the scene has them.
    cs::at_index(description, engine().store().get_int(keys::level), "description")->set_active(true);
}

void LoadingManagerScript::OkBtn() {
    playClickSound();
    Loading->set_active(true);
    invoke("toGameplay", 1.0f);
}

void LoadingManagerScript::Back() {
    if (Loading->active_self()) return;  // already on the way into the mission
    playClickSound();
    Loading->set_active(true);
    invoke("toLevelSelection", 1.0f);
}

void LoadingManagerScript::toGameplay() { engine().load_scene(scenes::game_play); }

void LoadingManagerScript::toLevelSelection() { engine().load_scene(scenes::level_selection); }

void LoadingManagerScript::playClickSound() { require_component<cs::AudioSource>().play_one_shot(Click); }
