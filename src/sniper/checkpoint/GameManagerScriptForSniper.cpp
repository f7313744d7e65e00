/*
 * Sets a mission up from the stored level number and carries out its buttons. on_start uses that
 * number as the index for the spawn point, the content group and the kill table, so the three must
 * stay in the same order. The buttons change the time scale, the stored progress or the scene; a
 * newly loaded mission learns its number only through the store.
 */
#include "sniper/checkpoint/GameManagerScriptForSniper.h"

#include <array>

#include "platform/core/Math.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/Browser.h"
#include "platform/store/ProgressStore.h"
#include "shell/GameKeys.h"

namespace {

// Kills that complete each mission, by mission number. tools/make_checkpoint_scenes.py reads this
// table for the briefings: change it here, then run the tool.
constexpr std::array<std::int32_t, 15> checkpoint_table{1, 2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 2, 4, 1, 4};

}  // namespace

CS_REGISTER(GameManagerScriptForSniper) {
    cls.field("SpwanPlayer", &GameManagerScriptForSniper::SpwanPlayer)
        .field("decided", &GameManagerScriptForSniper::decided)
        .field("Player", &GameManagerScriptForSniper::Player)
        .field("PauseDail", &GameManagerScriptForSniper::PauseDail)
        .field("Levels", &GameManagerScriptForSniper::Levels)
        .field("CheckPoint", &GameManagerScriptForSniper::CheckPoint)
        .field("Check", &GameManagerScriptForSniper::Check)
        .field("FPSmotor", &GameManagerScriptForSniper::FPSmotor)
        .op("Pause", &GameManagerScriptForSniper::Pause)
        .op("Resume", &GameManagerScriptForSniper::Resume)
        .op("OnRestart", &GameManagerScriptForSniper::OnRestart)
        .op("Home", &GameManagerScriptForSniper::Home)
        .op("OnNext", &GameManagerScriptForSniper::OnNext)
        .op("Rate", &GameManagerScriptForSniper::Rate)
        .op("MoreGames", &GameManagerScriptForSniper::MoreGames);
}

void GameManagerScriptForSniper::on_start() {
    auto* motor = engine().find_component<cs::FirstPersonController>();
    FPSmotor = motor ? motor->ref_to<cs::FirstPersonController>() : cs::Ref<cs::FirstPersonController>();

    const int mission = engine().store().get_int(keys::level);
    // A copy taken at the start; OnNext works from the stored number instead.
    Check = mission;

    const cs::SceneObject& spawn = *cs::at_index(SpwanPlayer, mission, "SpwanPlayer");
    Player->set_position(spawn.position());
    Player->set_rotation(spawn.rotation());

    cs::at_index(Levels, mission, "Levels")->set_active(true);

    // The number is checked for being negative before the cast, which would turn it into a huge
    // index. Mission 2 takes 3 kills and mission 12 takes 4; a number outside the table leaves
    // CheckPoint as it was.
    if (mission >= 0 && mission < static_cast<int>(checkpoint_table.size()))
        CheckPoint = checkpoint_table[static_cast<std::size_t>(mission)];
}

void GameManagerScriptForSniper::on_frame() {
    // Written again every frame, so a value set elsewhere doesn't last.
    if (cs::FirstPersonController* motor = FPSmotor.get()) motor->breath_hold_target = 0.0f;
}

void GameManagerScriptForSniper::Pause() {
    PauseDail->set_active(true);
    engine().time().time_scale = 0.0f;
}

// Goes back to normal speed, not to the speed in force before the pause.
void GameManagerScriptForSniper::Resume() {
    PauseDail->set_active(false);
    engine().time().time_scale = 1.0f;
}

// The stored level is left alone, so the same mission is set up again.
void GameManagerScriptForSniper::OnRestart() { engine().load_scene(scenes::loading); }

void GameManagerScriptForSniper::Home() {
    [[maybe_unused]] const int mission = engine().store().get_int(keys::level);
    engine().load_scene(scenes::main_manu);
}

void GameManagerScriptForSniper::OnNext() {
    // The unlock has to compare the level before it is raised below. With level 3 and ulevels 3,
    // both become 4; with ulevels 5, only the level moves, to 4. At the largest integer the
    // saturating sum stays put instead of overflowing.
    auto& store = engine().store();
    // The win opened the next mission already; a replayed one opens nothing more.
    if (store.get_int(keys::level) >= store.get_int(keys::ulevels))
        store.set_int(keys::ulevels, cs::saturating_add(store.get_int(keys::ulevels), 1));
    store.set_int(keys::level, cs::saturating_add(store.get_int(keys::level), 1));
    engine().load_scene(scenes::loading_lower);
}

void GameManagerScriptForSniper::Rate() { engine().browser().open(engine().link("store_details_page")); }

void GameManagerScriptForSniper::MoreGames() { engine().browser().open(engine().link("maker_page")); }
