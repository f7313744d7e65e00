/*
 * Fires the hero's ray weapon in the real mission scene through its button and checks the beam's
 * two end points, its one-second life, the fire rate and what a hit does to the object struck. The
 * fixture sets the hero in a fixed pose, so the expected coordinates can be worked out by hand.
 * The tests share one firing helper that presses and releases, and they wait out the fire rate
 * wherever a second shot has to count.
 */
#include "hero/RayCastShooting.h"

#include <gtest/gtest.h>

#include "Steps.h"
#include "hero/GameManager.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/LineRenderer.h"
#include "platform/store/ProgressStore.h"

namespace {

// The hero of mission 0 hovering at [0, 4, 0], facing +z down the street toward the building
// whose front stands at z = 38; its ray weapon's sight sits at [0.45, 5.1, 0.9].
class RayWeaponTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.load_scene_now("GamePlay");
        // The mission's start moves the hero to its spawn point, so this step has to come before
        // the pose set below, or that pose would be overwritten.
        engine.step(dt);
        hero = engine.find_path("Superman");
        hero->set_position({0, 4, 0});
        hero->look_at({0, 4, 44});
        weapon = engine.find_path("Superman/RayGun")->get_component<RayCastShooting>();
        beam = weapon->object().get_component<cs::LineRenderer>();
        engine.step(dt);
    }
    // Presses for one frame and releases for the next, so that each call is a fresh press. It
    // takes two frames, 1/30 s, which counts toward the fire rate and the beam's life.
    void fire() {
        engine.input().set_button("Fire3", true);
        engine.step(dt);
        engine.input().set_button("Fire3", false);
        engine.step(dt);
    }
    void seconds(double s) { cs::test::seconds(engine, s, dt); }

    static constexpr double dt = 1.0 / 60.0;
    cs::Engine engine;
    cs::SceneObject* hero = nullptr;
    RayCastShooting* weapon = nullptr;
    cs::LineRenderer* beam = nullptr;
};

void expect_near(const cs::Vec3& got, const cs::Vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
}

TEST_F(RayWeaponTest, a_press_shows_the_beam_from_the_gun_to_the_hit_for_one_second) {
    EXPECT_FALSE(beam->enabled());
    fire();
    EXPECT_TRUE(beam->enabled());
    // The beam is drawn from the gun, while the ray itself starts at the sight; the end point
    // therefore has the sight's height of 5.1 and not the gun's 5.0.
    expect_near(beam->position(0), {0.45f, 5.0f, 1.0f});
    expect_near(beam->position(1), {0.45f, 5.1f, 38.0f});
    seconds(0.9);
    EXPECT_TRUE(beam->enabled());
    seconds(0.15);
    EXPECT_FALSE(beam->enabled());
}

TEST_F(RayWeaponTest, a_miss_draws_the_full_range_and_the_fire_rate_drops_early_presses) {
    weapon->weaponRange = 20.0f;
    fire();
    // The range is measured from the sight: 0.9 + 20 = 20.9, short of the building at 38.
    expect_near(beam->position(1), {0.45f, 5.1f, 20.9f});
    // The new range makes an accepted second shot visible, as it would move the beam's end to
    // 30.9.
    weapon->weaponRange = 30.0f;
    fire();  // 1/30 s after the first, inside the 0.25 s fire rate: nothing
    expect_near(beam->position(1), {0.45f, 5.1f, 20.9f});
    seconds(0.25);
    fire();
    expect_near(beam->position(1), {0.45f, 5.1f, 30.9f});
}

TEST_F(RayWeaponTest, a_hit_pushes_the_body_and_counts_down_a_director_it_carries) {
    cs::SceneObject& crate = engine.create_object("Crate");
    crate.set_position({0.45f, 5.1f, 10});
    crate.add_component<cs::BoxCollider>();
    auto& body = crate.add_component<cs::PhysicsBody>();
    body.use_gravity = false;
    fire();
    // The positive sign means that the crate is pushed away from the hero.
    EXPECT_NEAR(body.velocity.z, 2.0f, 1e-3f);  // 100 along the normal for one 0.02 s step on a mass of 1

    GameManager* director = engine.find_component<GameManager>();
    director->object().add_component<cs::BoxCollider>();
    // At z 6 the director stands in front of the crate at z 10, so the next ray meets it first.
    director->object().set_position({0.45f, 5.1f, 6});
    const int before = director->counter;
    // Longer than the 0.25 s fire rate, so the second press is not dropped.
    seconds(0.3);
    fire();
    EXPECT_EQ(director->counter, before - 1);  // no enemy health on it: "Death" is not set, nothing pushed
}

}  // namespace
