/*
 * Sets up a mission from the stored number and then runs it on a per-frame check plus calls
 * delayed by name. The combat components change `counter`, `playerhealth` and `totalcoins`
 * directly, and on_frame turns these into bars, texts and end conditions. An ended mission is
 * frozen through StopTime, while the buttons that leave it set `leaving_` first, so that a late
 * freeze cannot hold up their scene load.
 */
#include "hero/GameManager.h"

#include <array>
#include <limits>
#include <string>
#include <utility>

#include "ads/AdsSDK.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/Browser.h"
#include "platform/store/ProgressStore.h"
#include "shell/GameKeys.h"

// Both values are static and outlive the scene, but on_start resets only `playerhealth`. A
// restarted mission therefore begins with whatever laser energy the last one left.
float GameManager::Health = 100.0f;
float GameManager::playerhealth = 100.0f;

namespace {

// Starting values for one mission: `counter` is the kills still needed and `time` the countdown,
// and both go down during play.
struct MissionRow {
    std::int32_t counter;
    std::int32_t time;
    const char* animer_bool;  // nullptr: none
    bool gamecomplete;
};

// One row per mission number.
constexpr std::array<MissionRow, 15> mission_table{{
    {1, 180, nullptr, false},
    {1, 200, "two", false},
    {1, 250, "three", false},
    {1, 280, "four", false},
    {1, 290, "five", false},
    {2, 290, "six", false},
    {2, 290, "seven", false},
    {3, 300, "eight", false},
    {4, 300, "nine", false},
    {3, 400, "ten", false},
    {4, 400, "eleven", false},
    {5, 400, "twelwe", false},
    {6, 400, "thirteen", false},
    {4, 400, "fourteen", false},
    {7, 500, "fifteen", true},
}};

void place_at(cs::SceneObject& object, const cs::SceneObject& place) {
    object.set_position(place.position());
    object.set_rotation(place.rotation());
}

}  // namespace

// The names given to invoke and invoke_repeating are the op names registered here, so renaming one
// means changing its string as well. The two static values go through shared() instead of field().
CS_REGISTER(GameManager) {
    cls.field("animcam", &GameManager::animcam)
        .field("maincam", &GameManager::maincam)
        .field("Bullet", &GameManager::Bullet)
        .field("spawnpoint", &GameManager::spawnpoint)
        .field("spawnpoint2", &GameManager::spawnpoint2)
        .field("gunend", &GameManager::gunend)
        .field("Blood", &GameManager::Blood)
        .field("Blood2", &GameManager::Blood2)
        .field("counter", &GameManager::counter)
        .field("time", &GameManager::time)
        .field("animer", &GameManager::animer)
        .field("firre", &GameManager::firre)
        .field("pointer", &GameManager::pointer)
        .field("completepanel", &GameManager::completepanel)
        .field("failedpanel", &GameManager::failedpanel)
        .field("pausepanel", &GameManager::pausepanel)
        .field("GameCompletePanel", &GameManager::GameCompletePanel)
        .field("loading", &GameManager::loading)
        .field("Superman", &GameManager::Superman)
        .field("scoretext", &GameManager::scoretext)
        .field("cointext", &GameManager::cointext)
        .field("timetext", &GameManager::timetext)
        .field("totalcoins", &GameManager::totalcoins)
        .field("pointerpos", &GameManager::pointerpos)
        .field("SpawnPoints", &GameManager::SpawnPoints)
        .field("Levels", &GameManager::Levels)
        .field("Lazer1", &GameManager::Lazer1)
        .field("Lazer2", &GameManager::Lazer2)
        .field("fire", &GameManager::fire)
        .field("LazerBar", &GameManager::LazerBar)
        .shared("Health", &GameManager::Health)
        .field("PlayerHealthbar", &GameManager::PlayerHealthbar)
        .shared("playerhealth", &GameManager::playerhealth)
        .field("gamecomplete", &GameManager::gamecomplete)
        .field("enemylaser", &GameManager::enemylaser)
        .op("OnFire", &GameManager::OnFire)
        .op("OnStopFire", &GameManager::OnStopFire)
        .op("OnPause", &GameManager::OnPause)
        .op("OnResume", &GameManager::OnResume)
        .op("Restart", &GameManager::Restart)
        .op("OnHome", &GameManager::OnHome)
        .op("NextLevel", &GameManager::NextLevel)
        .op("RateUs", &GameManager::RateUs)
        .op("MoreGames", &GameManager::MoreGames)
        .op("loadOnloading", &GameManager::loadOnloading)
        .op("CalculateTime", &GameManager::CalculateTime)
        .op("OffCamer", &GameManager::OffCamer)
        .op("Bomb", &GameManager::Bomb)
        .op("StopBomb", &GameManager::StopBomb)
        .op("StopTime", &GameManager::StopTime)
        .op("loadOngamePlay", &GameManager::loadOngamePlay)
        .op("loadOnhome", &GameManager::loadOnhome);
}

cs::Ref<GameManager> GameManager::in_scene(const cs::World& engine) {
    GameManager* found = engine.find_component<GameManager>();
    return found ? found->ref_to<GameManager>() : cs::Ref<GameManager>();
}

// ---- mission start ---------------------------------------------------------------------

void GameManager::on_start() {
    auto& store = engine().store();
    engine().time().time_scale = 1.0f;
    enemylaser = object().component_ref<cs::AudioSource>();
    playerhealth = 100.0f;
    // Tests for the key and not for the amount, so a player who has spent everything down to 0 is
    // not given the starting 800 again.
    if (!store.has_key(keys::coins)) {
        store.set_int(keys::coins, 800);
        store.save();
    }
    LazerBar->fill_amount = 1.0f;
    PlayerHealthbar->fill_amount = 1.0f;
    totalcoins = store.get_int(keys::coins);
    // The first tick comes after 2 s and the rest one second apart, so mission 0 with its 180
    // reaches 0 at about 181 s of game time.
    invoke_repeating("CalculateTime", 2.0f, 1.0f);
    invoke("OffCamer", 6.0f);
    const int mission = store.get_int(keys::level);
    place_mission(mission);
    invoke_repeating("Bomb", 2.0f, 5.0f);
    apply_mission_table(mission);
}

// One index serves all three lists, so entry n of `SpawnPoints`, `pointerpos` and `Levels` must
// belong to the same mission. `firre` is put at the pointer's place, which is where Bomb makes it
// appear.
void GameManager::place_mission(int mission) {
    place_at(*Superman, *cs::at_index(SpawnPoints, mission, "SpawnPoints"));
    place_at(*pointer, *cs::at_index(pointerpos, mission, "pointerpos"));
    cs::at_index(Levels, mission, "Levels")->set_active(true);
    place_at(*firre, *cs::at_index(pointerpos, mission, "pointerpos"));
}

void GameManager::apply_mission_table(int mission) {
    // The rows cover missions 0 to 14. Mission 5, for example, starts with 2 kills to make and 290
    // on the clock.
    if (mission < 0 || mission >= static_cast<int>(mission_table.size())) return;  // keeps the scene's values
    const MissionRow& row = mission_table[static_cast<std::size_t>(mission)];
    gamecomplete = row.gamecomplete;
    counter = row.counter;
    time = row.time;
    if (row.animer_bool) animer->set_bool(row.animer_bool, true);
}

// ---- each frame ------------------------------------------------------------------------

void GameManager::on_frame() {
    const float dt = engine().time().delta();

    PlayerHealthbar->fill_amount = playerhealth / 100.0f;
    if (playerhealth <= 0.0f) {
        failedpanel->set_active(true);
        // Queued again in every frame while the health is gone. The first call to fall due freezes
        // the game, and the later ones only set the same scale again.
        invoke("StopTime", 3.0f);
    }

    LazerBar->fill_amount = Health / 100.0f;
    if (Health <= 0.0f) set_beams(false);

    // Read and cleared before the test on purpose. Placed inside the condition after `fire ||`, it
    // would be skipped while the button is held, and the leftover tap would fire one more bolt
    // after the release.
    const bool tapped = std::exchange(fire_tapped_, false);
    if (fire || tapped) {
        if (Health > 0.0f) {
            engine().clone(Bullet, spawnpoint->position(), spawnpoint->rotation());
            set_hero_laser(true);
            // Firing drains 5 units a second, so a full 100 lasts about 20 s, while the recharge
            // below gives back 1 a second. The last step can end slightly below 0; the check above
            // then switches the beams off in the next frame.
            Health -= 5.0f * dt;
            set_beams(true);
            if (!fire) set_hero_laser(false);  // the tap is over: the pose does not stick
        }
    } else if (Health < 100.0f) {
        // Reached only when not firing: holding the button with no energy left neither shoots nor
        // recharges. The last step may pass 100 by less than one frame's time.
        Health += dt;
        set_beams(false);
    }

    scoretext->text = std::to_string(counter) + "  ";
    cointext->text = std::to_string(totalcoins) + "  ";
    timetext->text = std::to_string(time);

    if (time <= 0) {
        // The countdown goes on below 0, so this must come after the plain text is set; a time of
        // -3 still shows as 0.
        timetext->text = "0";
        failedpanel->set_active(true);
        invoke("StopTime", 0.5f);
    }

    // DestroyByContact shows the panel for a win; here only the freeze is scheduled, 3 s later.
    if (counter <= 0) invoke("StopTime", 3.0f);
}

void GameManager::set_beams(bool on) {
    Lazer1->set_active(on);
    Lazer2->set_active(on);
}

void GameManager::set_hero_laser(bool on) { Superman->require_component<cs::Animator>().set_bool("Laser", on); }

void GameManager::request_interstitial() {
    if (AdsSDK* ads = AdsSDK::instance.get()) ads->ShowInterstitialAds();
}

// ---- UI actions ------------------------------------------------------------------------

void GameManager::OnFire() {
    set_hero_laser(true);
    fire = true;
    fire_tapped_ = true;
}

void GameManager::OnStopFire() {
    set_hero_laser(false);
    fire = false;
}

void GameManager::OnPause() {
    engine().time().time_scale = 0.0f;
    request_interstitial();
    pausepanel->set_active(true);
}

void GameManager::OnResume() {
    engine().time().time_scale = 1.0f;
    pausepanel->set_active(false);
}

void GameManager::Restart() {
    leaving_ = true;
    // The delayed load waits on game time, so the scale has to be back at 1 or a frozen mission
    // would never reach it. The stored mission number is left alone, so the same mission starts
    // again.
    engine().time().time_scale = 1.0f;
    request_interstitial();
    loading->set_active(true);
    invoke("loadOngamePlay", 1.0f);
}

void GameManager::OnHome() {
    leaving_ = true;
    engine().time().time_scale = 1.0f;
    loading->set_active(true);
    invoke("loadOnhome", 1.0f);
}

void GameManager::NextLevel() {
    leaving_ = true;
    auto& store = engine().store();
    engine().time().time_scale = 1.0f;
    loading->set_active(true);
    // The unlocked number moves along only when the current one has caught up with it: 3 and 3
    // become 4 and 4, while a replay at 1 with 5 unlocked becomes 2 and 5.
    if (store.get_int(keys::level) >= store.get_int(keys::ulevels)) {
        store.set_int(keys::level, cs::saturating_add(store.get_int(keys::level), 1));
        store.set_int(keys::ulevels, cs::saturating_add(store.get_int(keys::ulevels), 1));
        engine().log().write("Working");
    } else {
        store.set_int(keys::level, cs::saturating_add(store.get_int(keys::level), 1));
        engine().log().write("Working2");
    }
    // The new number must be stored before the load, because on_start of the next mission reads it
    // to arrange the scene.
    store.save();
    engine().load_scene(scenes::game_play);
}

void GameManager::RateUs() { engine().browser().open(engine().link("store_page")); }

void GameManager::MoreGames() { engine().browser().open(engine().link("maker_page")); }

void GameManager::loadOnloading() { engine().load_scene(scenes::loading); }

// ---- timed operations ------------------------------------------------------------------

// The countdown has no lower bound, but an int cannot go below its smallest value.
void GameManager::CalculateTime() {
    if (time > std::numeric_limits<std::int32_t>::min()) time -= 1;
}

void GameManager::OffCamer() {
    animcam->set_active(false);
    maincam->set_active(true);
}

// Repeats every 5 s from 2 s on, so `firre` is visible from 2 to 2.5 s, from 7 to 7.5 s and so on.
void GameManager::Bomb() {
    firre->set_active(true);
    invoke("StopBomb", 0.5f);
}

void GameManager::StopBomb() { firre->set_active(false); }

void GameManager::StopTime() {
    // on_frame may have queued many freezes before the player chose to leave, and all of them must
    // pass without effect.
    if (leaving_) return;
    engine().time().time_scale = 0.0f;
}

void GameManager::loadOngamePlay() {
    engine().time().time_scale = 1.0f;
    engine().load_scene(scenes::game_play);
}

void GameManager::loadOnhome() {
    engine().time().time_scale = 1.0f;
    engine().load_scene(scenes::main_manu);
}
