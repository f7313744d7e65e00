// The vehicle HUD on a mission built in code (DeliveryScene.h).
#include <gtest/gtest.h>

#include <optional>

#include "DeliveryScene.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace {

TEST(GamePlayCanvasManager, missions_1_to_15_take_the_time_table_and_the_others_keep_the_scene_values) {
    struct Row {
        int mission;
        std::int32_t time, checkpoint;
    };
    // The scene asks for 90 s and the third target; only 1..15 override it.
    const Row rows[] = {{0, 90, 2},  {1, 250, 0},  {3, 250, 0}, {4, 200, 0}, {6, 200, 0},
                        {7, 280, 0}, {15, 280, 0}, {16, 90, 2}, {-1, 90, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mission);
        DeliveryScene s;
        s.store().set_int("level", row.mission);
        // Set before the first frame, because the HUD's start is what replaces them.
        s.hud->levelTime = 90;
        s.hud->CheckPoint = 2;
        s.frames(1);
        EXPECT_EQ(s.hud->levelTime, row.time);
        EXPECT_EQ(s.hud->CheckPoint, row.checkpoint);
    }
}

TEST(GamePlayCanvasManager, the_start_unfreezes_hides_the_dialogs_shows_the_balance_and_lets_go_of_the_arrows) {
    DeliveryScene s;
    s.engine->time().time_scale = 0.0f;
    s.engine->audio().paused = true;
    s.store().set_int("TotalEarning", 1750);
    // These flags are static and outlive a scene, so an arrow held when one mission ends would
    // still be held in the next unless the start clears it.
    GamePlayCanvasManager::up = GamePlayCanvasManager::left = true;
    // A step of no length still runs the start, even with time frozen, and nothing else has had
    // time to happen.
    s.engine->step(0.0);
    EXPECT_EQ(s.time_scale(), 1.0f);
    EXPECT_FALSE(s.engine->audio().paused);
    EXPECT_FALSE(s.hud->pauseDial->active_self());
    EXPECT_FALSE(s.hud->gameOverDial->active_self());
    EXPECT_FALSE(s.hud->levelCompleteDial->active_self());
    EXPECT_EQ(s.hud->totalearningtext->text, "$ 1750");
    EXPECT_FALSE(GamePlayCanvasManager::up);
    EXPECT_FALSE(GamePlayCanvasManager::left);

    // With no balance stored, the text shows zero rather than staying empty.
    DeliveryScene empty;
    empty.frames(1);
    EXPECT_EQ(empty.hud->totalearningtext->text, "$ 0");
}

TEST(GamePlayCanvasManager, sound_on_0_or_absent_gives_full_volume_1_mutes_and_other_values_leave_it) {
    struct Row {
        std::optional<int> sound_on;
        float volume;
    };
    // The volume begins at 0.4, which is neither full nor mute, so a value the HUD leaves alone
    // can be told from one it sets.
    for (const Row& row : {Row{std::nullopt, 1.0f}, Row{0, 1.0f}, Row{1, 0.0f}, Row{2, 0.4f}, Row{-1, 0.4f}}) {
        SCOPED_TRACE(row.sound_on.value_or(99));
        DeliveryScene s;
        s.engine->audio().volume = 0.4f;
        // An empty optional leaves the key out of the store, which is a different case from
        // storing 0; the 99 above only labels it in the trace.
        if (row.sound_on) s.store().set_int("soundOn", *row.sound_on);
        s.frames(1);
        EXPECT_FLOAT_EQ(s.engine->audio().volume, row.volume);
    }
}

TEST(GamePlayCanvasManager, the_chosen_vehicle_comes_out_and_a_number_that_names_none_drives_the_first) {
    struct Row {
        std::optional<int> vehicle;
        int driven;
        bool logged;
    };
    // Vehicle numbers count from 1, so 2 drives the vehicle at index 1. An absent number takes the
    // first quietly, while 3 and -4 take it with a log line.
    for (const Row& row :
         {Row{std::nullopt, 0, false}, Row{1, 0, false}, Row{2, 1, false}, Row{3, 0, true}, Row{-4, 0, true}}) {
        SCOPED_TRACE(row.vehicle.value_or(99));
        DeliveryScene s;
        if (row.vehicle) s.store().set_int("Vehicle", *row.vehicle);
        s.frames(1);
        EXPECT_EQ(s.hud->CurrentVehicle.get(), s.vehicles[static_cast<std::size_t>(row.driven)]);
        EXPECT_TRUE(s.vehicles[static_cast<std::size_t>(row.driven)]->active_self());
        // With two vehicles, 1 - driven is the index of the one that must stay off.
        EXPECT_FALSE(s.vehicles[static_cast<std::size_t>(1 - row.driven)]->active_self());
        EXPECT_EQ(s.hud->playerscript.get(), &s.tasks());
        const bool logged = !s.log.empty() && s.log.front().find("driving vehicle 1") != std::string::npos;
        EXPECT_EQ(logged, row.logged);
    }
}

TEST(GamePlayCanvasManager, without_a_vehicle_the_clock_still_ends_the_mission) {
    DeliveryScene s;
    // Emptied before the first frame, so the HUD starts with nothing to choose and must go on
    // without CurrentVehicle.
    s.hud->Ambulances.clear();
    s.hud->levelTime = 2;
    s.frames(1);
    EXPECT_EQ(s.log.front(), "GamePlayCanvasManager: no vehicle in Ambulances");
    EXPECT_FALSE(s.hud->CurrentVehicle);
    EXPECT_TRUE(s.until([&] { return s.hud->isGameOver; }, 2.1));
}

// Ticks fall at 1, 2 and 3 s and the freeze at 4 s. The waits add up to 0.95, 1.05, 2.05, 3.05 and
// 3.95 s, so each check stands about 0.05 s clear of an event and a frame of rounding cannot upset
// it.
TEST(GamePlayCanvasManager, the_clock_ticks_each_second_stops_at_0_and_the_time_out_freezes_1_s_later) {
    DeliveryScene s;
    s.hud->levelTime = 3;
    s.frames(1);
    s.seconds(0.95);
    EXPECT_EQ(s.hud->timerText->text, "250") << "the scene's text until the first tick";
    s.seconds(0.1);
    EXPECT_EQ(s.hud->timerText->text, "2");
    s.seconds(1.0);
    EXPECT_EQ(s.hud->timerText->text, "1");
    EXPECT_FALSE(s.hud->TimeUp->object().active_self());
    s.seconds(1.0);
    EXPECT_EQ(s.hud->levelTime, 0);
    EXPECT_TRUE(s.hud->TimeUp->object().active_self());
    EXPECT_TRUE(s.hud->gameOverDial->active_self());
    EXPECT_TRUE(s.hud->isGameOver);
    // The dialog and the flag come with the last tick, while time still runs for another second.
    EXPECT_EQ(s.time_scale(), 1.0f);
    s.seconds(0.9);
    EXPECT_EQ(s.time_scale(), 1.0f);
    EXPECT_TRUE(s.until([&] { return s.time_scale() == 0.0f; }, 0.2));
    EXPECT_TRUE(s.engine->audio().paused);
    // Handled once, and the clock never goes below 0.
    s.hud->gameOverDial->set_active(false);
    // The resume lets time run again, so a second handling of the time out would bring the closed
    // dialog back within the 3 s.
    s.hud->OnGameResume();
    s.seconds(3.0);
    EXPECT_EQ(s.hud->levelTime, 0);
    EXPECT_EQ(s.hud->timerText->text, "0");
    EXPECT_FALSE(s.hud->gameOverDial->active_self());
}

TEST(GamePlayCanvasManager, a_resume_within_the_second_cancels_the_pause_freeze_and_nothing_else) {
    DeliveryScene s;
    s.frames(1);
    s.hud->OnGamePause();
    EXPECT_TRUE(s.hud->pauseDial->active_self());
    s.seconds(0.5);
    EXPECT_EQ(s.time_scale(), 1.0f) << "the dialog shows at once, the freeze waits";
    s.hud->OnGameResume();
    EXPECT_FALSE(s.hud->pauseDial->active_self());
    // Two seconds is well past the moment the cancelled freeze would have come.
    s.seconds(2.0);
    EXPECT_EQ(s.time_scale(), 1.0f);

    // A pause left alone freezes; a resume after the freeze lets time run again.
    s.hud->OnGamePause();
    s.seconds(1.05);
    EXPECT_EQ(s.time_scale(), 0.0f);
    EXPECT_TRUE(s.engine->audio().paused);
    s.hud->OnGameResume();
    EXPECT_EQ(s.time_scale(), 1.0f);
    EXPECT_FALSE(s.engine->audio().paused);

    // A resume does not take back the freeze of a finished mission.
    s.hud->OnLevelComplete();
    s.hud->OnGamePause();
    s.hud->OnGameResume();
    s.seconds(1.5);
    EXPECT_EQ(s.time_scale(), 1.0f);
    EXPECT_TRUE(s.until([&] { return s.time_scale() == 0.0f; }, 0.6));
}

TEST(GamePlayCanvasManager, completing_mission_15_hides_next_and_the_dialog_freezes_2_s_later) {
    // Mission 14 is the contrast: the button stays on there, so hiding it depends on the last
    // mission and not on completing one.
    for (int mission : {14, 15}) {
        SCOPED_TRACE(mission);
        DeliveryScene s;
        s.store().set_int("level", mission);
        s.frames(1);
        s.hud->OnLevelComplete();
        EXPECT_TRUE(s.hud->isLevelComplete);
        EXPECT_TRUE(s.hud->levelCompleteDial->active_self());
        // The button's own switch is read, since its parent dialog is shown in both cases.
        EXPECT_EQ(s.hud->nxtBtn->active_self(), mission != 15);
        s.seconds(1.95);
        EXPECT_EQ(s.time_scale(), 1.0f);
        EXPECT_TRUE(s.until([&] { return s.time_scale() == 0.0f; }, 0.1));
    }
}

// The clock reaches 0 at 1 s and the win freezes time at 2 s; the look at 1.5 s falls between. The
// clock keeps counting after a win, but its end no longer loses the mission.
TEST(GamePlayCanvasManager, a_won_mission_does_not_time_out_before_its_freeze) {
    DeliveryScene s;
    s.hud->levelTime = 1;
    s.frames(1);
    s.hud->OnLevelComplete();
    s.seconds(1.5);
    EXPECT_EQ(s.hud->levelTime, 0);
    EXPECT_FALSE(s.hud->isGameOver);
    EXPECT_FALSE(s.hud->gameOverDial->active_self());
}

TEST(GamePlayCanvasManager, next_raises_level_and_level_unlock_and_every_way_out_loads_its_scene) {
    struct Row {
        void (GamePlayCanvasManager::*action)();
        const char* scene;
        int level, unlock;
    };
    // Starting at 15 shows that going on does not stop at the last mission: level becomes 16.
    // Replay and menu leave both numbers alone, and ulevels stays at 2 in every row.
    for (const Row& row : {Row{&GamePlayCanvasManager::OnNextLevel, "Loading", 16, 4},
                           Row{&GamePlayCanvasManager::OnGameReplay, "Loading", 15, 3},
                           Row{&GamePlayCanvasManager::MainMenu, "MainManu", 15, 3}}) {
        SCOPED_TRACE(row.scene);
        DeliveryScene s;
        s.store().set_int("level", 15);
        s.store().set_int("levelUnlock", 3);
        s.store().set_int("ulevels", 2);
        s.frames(1);
        (s.hud->*row.action)();
        EXPECT_EQ(s.store().get_int("level"), row.level);
        EXPECT_EQ(s.store().get_int("levelUnlock"), row.unlock);
        EXPECT_EQ(s.store().get_int("ulevels"), 2);
        // The action only asks for the scene; the change takes place in the next frame, so the
        // stored numbers are read before it.
        s.frames(1);
        EXPECT_EQ(s.engine->scene_name(), row.scene);
    }
}

}  // namespace
