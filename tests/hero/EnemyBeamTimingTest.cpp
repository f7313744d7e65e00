// A soldier's beam shows from each firing frame and goes off 3 s after it, as though every
// firing frame started its own 3 s effect.
#include <gtest/gtest.h>

#include "hero/EnemyRaycastShooting.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/LineRenderer.h"

namespace {

class EnemyBeamTimingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.load_scene_now("GamePlay");
        engine.step(1.0 / 60.0);
        soldier = engine.find_path("Levels/Level0/Soldier0");
        hero = engine.find_path("Superman");
        soldier->get_component<EnemyRaycastShooting>()->player = hero->ref();
        beam = soldier->get_component<cs::LineRenderer>();
    }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) engine.step(1.0 / 60.0);
    }
    void in_range() { hero->set_position({10, 1.56f, -11}); }
    void out_of_range() { hero->set_position({10, 1.56f, -100}); }

    cs::Engine engine;
    cs::SceneObject* soldier = nullptr;
    cs::SceneObject* hero = nullptr;
    cs::LineRenderer* beam = nullptr;
};

TEST_F(EnemyBeamTimingTest, after_a_burst_the_beam_stays_up_three_seconds_from_its_first_shot) {
    EXPECT_FALSE(beam->enabled());
    in_range();
    run(0.5);
    EXPECT_TRUE(beam->enabled());
    out_of_range();
    run(2.45);
    EXPECT_TRUE(beam->enabled());
    run(0.1);  // 3.05 s after the first shot
    EXPECT_FALSE(beam->enabled());
    run(1.0);
    EXPECT_FALSE(beam->enabled());
}

TEST_F(EnemyBeamTimingTest, under_fire_past_three_seconds_each_frame_ends_with_the_beam_down) {
    in_range();
    run(2.95);
    EXPECT_TRUE(beam->enabled());
    for (int i = 0; i < 30; ++i) {
        run(1.0 / 60.0);
        if (i >= 6) {
            EXPECT_FALSE(beam->enabled()) << "frame " << i;
        }
    }
    out_of_range();
    run(4.0);
    EXPECT_FALSE(beam->enabled());
}

TEST_F(EnemyBeamTimingTest, switching_the_soldier_off_ends_its_pending_effects) {
    in_range();
    run(0.5);
    soldier->set_active(false);
    soldier->set_active(true);
    out_of_range();
    beam->set_enabled(true);  // shown again by hand: nothing is left to put it out
    run(4.0);
    EXPECT_TRUE(beam->enabled());
}

}  // namespace
