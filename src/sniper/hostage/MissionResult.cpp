/*
 * Fills the result screen from the stored mission number and outcome, then takes the player to one
 * chosen scene. Next advances the stored progress before leaving, whereas Retry and Menu leave the
 * store untouched. All three go through leave_for, which remembers the scene name for the delayed
 * LoadChosen.
 */
#include "sniper/hostage/MissionResult.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/store/ProgressStore.h"
#include "shell/GameKeys.h"

namespace {

constexpr int won = 1;
constexpr int last_mission = 14;  // "level" counts missions 0 to 14
constexpr float leave_delay = 1.0f;

}  // namespace

CS_REGISTER(MissionResult) {
    cls.field("wonPanel", &MissionResult::wonPanel)
        .field("lostPanel", &MissionResult::lostPanel)
        .field("nextButton", &MissionResult::nextButton)
        .field("completePanel", &MissionResult::completePanel)
        .field("missionText", &MissionResult::missionText)
        .field("loading", &MissionResult::loading)
        .field("Click", &MissionResult::Click)
        .op("Next", &MissionResult::Next)
        .op("Retry", &MissionResult::Retry)
        .op("Menu", &MissionResult::Menu)
        .op("LoadChosen", &MissionResult::LoadChosen);
}

void MissionResult::on_start() {
    engine().time().time_scale = 1.0f;
    auto& store = engine().store();
    const int level = store.get_int(keys::level);
    // Any stored value other than 1 is shown as a loss.
    const bool win = store.get_int(keys::condition) == won;
    missionText->text = "MISSION " + std::to_string(level + 1);
    wonPanel->set_active(win);
    lostPanel->set_active(!win);
    // A win at level 3 reads "MISSION 4" and offers the next button; a win at level 14 shows the
    // completion panel instead.
    nextButton->set_active(win && level < last_mission);
    completePanel->set_active(win && level >= last_mission);
    loading->set_active(false);
}

// Unlocks the way the hero missions do: winning the newest open mission opens the one after it.
void MissionResult::Next() {
    auto& store = engine().store();
    const int level = store.get_int(keys::level);
    // With level 4 and ulevels 4, both become 5. Replaying level 4 with ulevels at 7 leaves the 7
    // alone and sets only level to 5.
    if (level >= store.get_int(keys::ulevels))
        store.set_int(keys::ulevels, cs::saturating_add(store.get_int(keys::ulevels), 1));
    store.set_int(keys::level, cs::saturating_add(level, 1));
    store.save();
    leave_for(scenes::loading);
}

void MissionResult::Retry() { leave_for(scenes::game_play); }

void MissionResult::Menu() { leave_for(scenes::main_manu); }

void MissionResult::leave_for(const char* scene) {
    if (!chosen_.empty()) return;  // one way out: a second tap while loading changes nothing
    // A non-empty name doubles as the mark that a choice was made, so it is set before the sound
    // and the delay start.
    chosen_ = scene;
    require_component<cs::AudioSource>().play_one_shot(Click);
    loading->set_active(true);
    invoke("LoadChosen", leave_delay);
}

void MissionResult::LoadChosen() { engine().load_scene(chosen_); }
