// The hero director on the real hero mission scene.
#include <gtest/gtest.h>

#include <limits>

#include "hero/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/store/ProgressStore.h"

namespace {

// Holds the engine on the heap so that returning or moving a Started leaves its address unchanged.
// The director belongs to a scene in that engine and is valid only as long as the engine is.
struct Started {
    std::unique_ptr<cs::Engine> engine = std::make_unique<cs::Engine>();
    GameManager* director = nullptr;
};

// The mission number goes into the store before the scene loads, because the director picks it up
// while starting. The single step runs that start, after which the mission's values can be read.
// The director stays null if the scene has none.
Started start_mission(int mission) {
    Started s;
    s.engine->store().set_int("level", mission);
    s.engine->load_scene_now("GamePlay");
    s.engine->step(1.0 / 60.0);
    s.director = s.engine->find_component<GameManager>();
    return s;
}

TEST(GameManager, each_mission_takes_its_row_of_the_table) {
    struct Row {
        int mission, counter, time;
        const char* animer_bool;
        bool gamecomplete;
    };
    // The bool names must match the animator's parameter names letter for letter, "twelwe"
    // included. Mission 0 has a null name: it switches no parameter on.
    const Row rows[] = {
        {0, 1, 180, nullptr, false},     {1, 1, 200, "two", false},       {2, 1, 250, "three", false},
        {3, 1, 280, "four", false},      {4, 1, 290, "five", false},      {5, 2, 290, "six", false},
        {6, 2, 290, "seven", false},     {7, 3, 300, "eight", false},     {8, 4, 300, "nine", false},
        {9, 3, 400, "ten", false},       {10, 4, 400, "eleven", false},   {11, 5, 400, "twelwe", false},
        {12, 6, 400, "thirteen", false}, {13, 4, 400, "fourteen", false}, {14, 7, 500, "fifteen", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mission);
        Started s = start_mission(row.mission);
        ASSERT_NE(s.director, nullptr);
        EXPECT_EQ(s.director->counter, row.counter);
        EXPECT_EQ(s.director->time, row.time);
        EXPECT_EQ(s.director->gamecomplete, row.gamecomplete);
        const auto& animator = *s.director->animer;
        int bools_on = 0;
        // Counting the parameters that are on catches a mission that sets an extra one, which
        // looking up the expected name alone would miss. "Laser" is left out of the count.
        for (const auto& p : animator.parameters())
            if (p.name != "Laser" && p.value != 0.0f) ++bools_on;
        EXPECT_EQ(bools_on, row.animer_bool ? 1 : 0);
        if (row.animer_bool) {
            EXPECT_TRUE(animator.get_bool(row.animer_bool));
        }
        EXPECT_TRUE(s.director->Levels[static_cast<std::size_t>(row.mission)]->active_self());
        // Compared exactly: the hero is put on the spawn point itself and has not moved by the end
        // of the first frame.
        EXPECT_EQ(s.director->Superman->position(),
                  s.director->SpawnPoints[static_cast<std::size_t>(row.mission)]->position());
    }
}

TEST(GameManager, a_number_beyond_the_table_keeps_the_scene_values) {
    // The table's rows run from 0 to 14, so 15 is the first number past its end.
    Started s = start_mission(15);
    EXPECT_EQ(s.director->counter, 0);
    EXPECT_EQ(s.director->time, 0);
    EXPECT_FALSE(s.director->gamecomplete);
}

TEST(GameManager, the_countdown_stops_at_the_smallest_int) {
    Started s = start_mission(0);
    // The first call goes down to the smallest value and the second must leave it there, since
    // subtracting once more would overflow a signed int.
    s.director->time = std::numeric_limits<std::int32_t>::min() + 1;
    s.director->CalculateTime();
    s.director->CalculateTime();
    EXPECT_EQ(s.director->time, std::numeric_limits<std::int32_t>::min());
}

TEST(GameManager, laser_energy_lasts_across_missions_but_the_bar_starts_full) {
    // Health is static and so outlives any engine. It is set before this engine exists, to stand
    // for energy left from an earlier mission.
    GameManager::Health = 30.0f;
    Started s;
    s.engine->load_scene_now("GamePlay");
    auto* director = s.engine->find_component<GameManager>();
    s.engine->step(0.0);  // the start only: no frame time passes
    // 30 out of 100 fills 0.3 of the bar. With a zero-length step, no passing time can change the
    // energy first.
    EXPECT_FLOAT_EQ(director->LazerBar->fill_amount, 0.3f) << "the first frame draws the energy left over";
    EXPECT_FLOAT_EQ(GameManager::Health, 30.0f);
    // Put back to full because the value is shared with whatever test runs next in this process.
    GameManager::Health = 100.0f;
}

TEST(GameManager, health_at_zero_fails_the_mission_and_freezes_it_three_seconds_later) {
    Started s = start_mission(0);
    GameManager::playerhealth = 0.0f;
    s.engine->step(1.0 / 60.0);
    EXPECT_TRUE(s.director->failedpanel->active_self());
    // The failure frame plus 170 more come to about 2.85 s, still running; the 20 after that reach
    // about 3.2 s, past the three-second freeze.
    for (int i = 0; i < 170; ++i) s.engine->step(1.0 / 60.0);
    EXPECT_EQ(s.engine->time().time_scale, 1.0f);
    for (int i = 0; i < 20; ++i) s.engine->step(1.0 / 60.0);
    EXPECT_EQ(s.engine->time().time_scale, 0.0f);
    // Resuming lets time run again until the still-repeated condition freezes it again.
    s.director->OnResume();
    EXPECT_EQ(s.engine->time().time_scale, 1.0f);
    int frames = 0;
    // The limit of 181 ends the loop if the freeze never comes. The count would then be 181 and
    // fail the check below, which allows 180 frames, or three seconds.
    while (s.engine->time().time_scale != 0.0f && frames < 181) {
        s.engine->step(1.0 / 60.0);
        ++frames;
    }
    EXPECT_LE(frames, 180);
}

}  // namespace
