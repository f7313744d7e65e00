// A tap of FIRE, however short, is a shot: a press and release between two frames (a slow
// phone's whole tap) is seen by the next frame or physics step in every kind, at any frame rate.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/fps/KitGun.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Button.h"

namespace cs {
namespace {

constexpr double frame_times[] = {1.0 / 240.0, 1.0 / 144.0, 1.0 / 60.0, 1.0 / 30.0, 0.1};

Engine campaign(const char* name) {
    EngineOptions options;
    options.campaign = name;
    return Engine(options);
}

void run(Engine& engine, double seconds, double dt) {
    for (double t = 0; t < seconds - 1e-9; t += dt) engine.step(dt);
}

// Down, up and click at once, as a finger that lands and lifts between two frames.
void tap(Engine& engine, const char* path) {
    SceneObject* o = engine.find_path(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->get_component<Button>()->pressable()) << path;
    o->get_component<Button>()->press();
}

TEST(FireTap, a_hero_tap_fires_a_bolt_at_every_frame_time) {
    for (const double dt : frame_times) {
        SCOPED_TRACE("dt " + std::to_string(dt));
        Engine engine = campaign("hero");
        engine.load_scene_now("GamePlay");
        run(engine, 0.5, dt);
        const std::size_t before = engine.find_all_with_tag("Bullet").size();
        tap(engine, "Canvas/FireButton");
        engine.step(dt);
        EXPECT_EQ(engine.find_all_with_tag("Bullet").size(), before + 1) << "one bolt for a tap";
        run(engine, 0.2, dt);
        EXPECT_EQ(engine.find_all_with_tag("Bullet").size(), before + 1) << "and no more";
    }
}

TEST(FireTap, a_hostage_tap_on_a_guard_kills_it_at_every_frame_time) {
    for (const double dt : frame_times) {
        SCOPED_TRACE("dt " + std::to_string(dt));
        Engine engine = campaign("hostage");
        engine.store().set_int("level", 0);
        engine.load_scene_now("GamePlay");
        run(engine, 0.5, dt);
        tap(engine, "Canvas/AimToggle");  // the fire button shows once the scope is up
        run(engine, 2.0, dt);
        SceneObject* guard = engine.find_path("Level/Mission1/Guard0");
        ASSERT_NE(guard, nullptr);
        SceneObject* rifle = engine.find_path("RifleCamera");
        rifle->look_at(guard->position() + Vec3(0, 1.3f, 0));
        tap(engine, "Canvas/FireButton");
        EXPECT_EQ(engine.store().get_int("FireButton"), 1) << "held for the step to come";
        run(engine, 0.1, dt);
        EXPECT_FALSE(guard->active_self()) << "the guard under the aim falls";
        EXPECT_EQ(engine.store().get_int("FireButton"), 0) << "and the tap's release has landed";
    }
}

TEST(FireTap, a_checkpoint_tap_shoots_at_every_frame_time) {
    for (const double dt : frame_times) {
        SCOPED_TRACE("dt " + std::to_string(dt));
        Engine engine = campaign("checkpoint");
        engine.load_scene_now("GamePlay");
        run(engine, 0.5, dt);
        auto* gun = engine.find_path("Player/Head/Rifle")->get_component<KitGun>();
        const int before = gun->shots;
        tap(engine, "Canvas/FireButton");
        engine.step(dt);
        EXPECT_EQ(gun->shots, before + 1);
    }
}

}  // namespace
}  // namespace cs
