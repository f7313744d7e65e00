// The first-person kit on small scenes built here: a player with its head camera and rifle,
// and targets made of hit zones.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Steps.h"
#include "platform/core/Input.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/fps/FirstPersonController.h"
#include "platform/fps/HitZone.h"
#include "platform/fps/KitGun.h"
#include "platform/fps/ScoreKeeper.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

namespace {

// Remembers every bullet hit its zones hand it.
class HitLog : public cs::BulletTarget {
public:
    struct Hit {
        std::int32_t damage;
        cs::Vec3 velosity;
        float distance;
        std::int32_t suffix;
    };
    std::vector<Hit> hits;
    // Appends to the list, so hits keep the order in which they arrive, and the push is stored by
    // value and stays readable after the call.
    void take_bullet_hit(std::int32_t damage, const cs::Vec3& velosity, float distance, std::int32_t suffix) override {
        hits.push_back({damage, velosity, distance, suffix});
    }
};

CS_REGISTER(HitLog) {}

constexpr double dt = 1.0 / 60.0;

void expect_near(const cs::Vec3& got, const cs::Vec3& want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// A player at the origin looking down +z through its head camera at eye height 1.6, holding the
// rifle; a target 40 m ahead whose head zone sits on the line of sight.
class KitTest : public ::testing::Test {
protected:
    // The target's HitLog is added before the zones because zone() takes a reference to it for
    // each part. The closing step lets the components start; the first test reads gun->aimed and
    // fires with no step of its own, so that step must already have found the aim.
    void SetUp() override {
        player = &engine.create_object("Player");
        head = &engine.create_object("Head", player);
        head->set_local_position({0, 1.6f, 0});
        camera = &head->add_component<cs::Camera>();
        controller = &player->add_component<cs::FirstPersonController>();
        controller->head = head->ref();
        // Both sway values are zeroed because the strength eases toward breath_hold_target: with
        // only the strength at 0, a non-zero target would bring the sway back during a test and
        // move the aim off the line the expected numbers assume.
        controller->sway_strength = 0.0f;
        controller->breath_hold_target = 0.0f;
        cs::SceneObject& rifle = engine.create_object("Rifle", head);
        gun = &rifle.add_component<cs::KitGun>();
        gun->view = camera->ref_to<cs::Camera>();
        gun->controller = controller->ref_to<cs::FirstPersonController>();
        overlay = &engine.create_object("Scope");
        // The overlay starts hidden, as it should be while not zoomed, so the zoom test sees it
        // change when the scope goes up.
        overlay->set_active(false);
        gun->scope_overlay = overlay->ref();
        model = &engine.create_object("Model", &rifle);
        gun->hidden_when_zoomed = {model->ref()};
        rounds = &engine.create_object("Rounds").add_component<cs::Text>();
        gun->rounds_text = rounds->ref_to<cs::Text>();

        target = &engine.create_object("Target");
        // With the eye at z 0 and zone spheres of radius 0.3, the front of the head lies at 40 -
        // 0.3 = 39.7 m.
        target->set_position({0, 0, 40});
        target_health = &target->add_component<HitLog>();
        head_zone = &zone("Head", {0, 1.6f, 0}, 3.0f, 2);
        zone("Body", {0, 0.9f, 0}, 2.0f, 0);
        engine.step(dt);
    }

    // Builds one hit zone as a child of the target, so `at` is relative to the target's origin.
    // Needs target and target_health to be set. All zones report to the same HitLog, so the suffix
    // and the scaled damage tell which one was struck.
    cs::HitZone& zone(const char* name, cs::Vec3 at, float multiplier, int suffix) {
        cs::SceneObject& part = engine.create_object(name, target);
        part.set_local_position(at);
        part.add_component<cs::SphereCollider>().radius = 0.3f;
        auto& z = part.add_component<cs::HitZone>();
        z.target = target_health->ref_to<cs::BulletTarget>();
        z.multiplier = multiplier;
        z.suffix = suffix;
        return z;
    }
    void seconds(double s) { cs::test::seconds(engine, s, dt); }
    // The release gets a frame of its own, so when this returns the controls have already seen the
    // button up, and a later hold of the same button counts as a new press. The call therefore
    // lasts one frame longer than s.
    void hold(const char* button, double s) {
        engine.input().set_button(button, true);
        seconds(s);
        engine.input().set_button(button, false);
        engine.step(dt);
    }

    cs::Engine engine;
    cs::SceneObject* player = nullptr;
    cs::SceneObject* head = nullptr;
    cs::SceneObject* overlay = nullptr;
    cs::SceneObject* model = nullptr;
    cs::SceneObject* target = nullptr;
    cs::Camera* camera = nullptr;
    cs::FirstPersonController* controller = nullptr;
    cs::KitGun* gun = nullptr;
    cs::Text* rounds = nullptr;
    HitLog* target_health = nullptr;
    cs::HitZone* head_zone = nullptr;
};

TEST_F(KitTest, a_shot_hands_the_zone_under_the_aim_its_scaled_damage_push_distance_and_suffix) {
    // The aim is settled during the step in SetUp, not by Fire, so it can be checked before a shot
    // is made.
    EXPECT_EQ(gun->aimed.get(), &head_zone->object());
    gun->Fire();
    ASSERT_EQ(target_health->hits.size(), 1u);
    const HitLog::Hit& hit = target_health->hits[0];
    // The head zone's multiplier is 3, so 150 stands for 50 before scaling; the body zone, with
    // multiplier 2, would have given 100 and suffix 0.
    EXPECT_EQ(hit.damage, 150);
    EXPECT_EQ(hit.suffix, 2);
    EXPECT_NEAR(hit.distance, 39.7f, 1e-3f) << "from the eye to the front of the head";
    // The zone is not rotated, so its forward is +z, which is also the direction of the shot.
    expect_near(hit.velosity, head_zone->object().forward() * gun->hit_force);
    EXPECT_EQ(gun->shots, 1);
    EXPECT_EQ(gun->rounds_left, 4);
    EXPECT_EQ(rounds->text, "4 / 5");
}

TEST_F(KitTest, zone_damage_is_cut_toward_zero) {
    struct Case {
        float multiplier, damage;
        std::int32_t want;
    };
    // 1.5 x 33 = 49.5 gives 49 where rounding would give 50, and 0.5 x 3 = 1.5 gives 1. The last
    // case, 0.3 x 1, comes to 0 damage, yet the hit must still be delivered.
    const Case cases[] = {{1.5f, 33.0f, 49}, {0.5f, 3.0f, 1}, {2.0f, 50.0f, 100}, {0.3f, 1.0f, 0}};
    for (const Case& c : cases) {
        // Emptied for each case, since the size check below expects exactly one hit.
        target_health->hits.clear();
        head_zone->multiplier = c.multiplier;
        // Calls the zone directly, without the gun or a ray. The distance comes from the two
        // points given, z 0 to z 10, and not from where the zone stands in the scene.
        head_zone->take_bullet(c.damage, 0.0f, {0, 1.6f, 0}, {0, 1.6f, 10});
        ASSERT_EQ(target_health->hits.size(), 1u);
        EXPECT_EQ(target_health->hits[0].damage, c.want) << c.multiplier << " x " << c.damage;
        EXPECT_FLOAT_EQ(target_health->hits[0].distance, 10.0f);
    }
}

TEST_F(KitTest, a_miss_pushes_a_loose_body_and_the_bolt_ignores_presses_until_it_has_cycled) {
    controller->yaw = 90.0f;  // down +x, away from the target
    cs::SceneObject& crate = engine.create_object("Crate");
    crate.set_position({20, 1.6f, 0});
    crate.add_component<cs::BoxCollider>();
    auto& body = crate.add_component<cs::PhysicsBody>();
    // Without gravity the crate stays at eye height on the line of fire, and the pending force
    // holds nothing but the bullet's push.
    body.use_gravity = false;
    // Fire is called straight after this, so this frame has to turn the head to the new yaw and
    // bring the crate into the aim.
    engine.step(dt);
    gun->Fire();
    // Read before another step runs, while the push is still waiting to be applied.
    expect_near(body.pending_force(), {gun->hit_force, 0, 0});
    gun->Fire();
    EXPECT_EQ(gun->shots, 1) << "inside the fire interval";
    seconds(gun->fire_interval);
    gun->Fire();
    EXPECT_EQ(gun->shots, 2);
    EXPECT_TRUE(target_health->hits.empty());
}

TEST_F(KitTest, the_magazine_reloads_by_itself_when_empty_and_takes_no_shots_meanwhile) {
    // With no interval between shots, five calls in a row empty the magazine without a single step
    // in between.
    gun->fire_interval = 0.0f;
    for (int i = 0; i < 5; ++i) gun->Fire();
    EXPECT_EQ(gun->rounds_left, 0);
    EXPECT_TRUE(gun->reloading);
    EXPECT_EQ(rounds->text, "RELOADING");
    // The magazine is empty and reloading, so this call must leave the shot count at 5.
    gun->Fire();
    EXPECT_EQ(gun->shots, 5);
    // The two waits bracket the reload: still going 0.1 s before reload_seconds, finished by 0.05
    // s after it.
    seconds(gun->reload_seconds - 0.1);
    EXPECT_TRUE(gun->reloading);
    seconds(0.15);
    EXPECT_FALSE(gun->reloading);
    EXPECT_EQ(gun->rounds_left, 5);
    EXPECT_EQ(rounds->text, "5 / 5");
    // A reload asked for with a full magazine does nothing; with one round gone it reloads.
    gun->Reload();
    EXPECT_FALSE(gun->reloading);
    gun->Fire();
    engine.input().set_button("Reload", true);
    engine.step(dt);
    EXPECT_TRUE(gun->reloading);
}

TEST_F(KitTest, the_zoom_flag_picks_the_view_and_slows_the_look_whoever_writes_it) {
    // ToggleZoom applies the whole view at once, as the checks below run without a step. A direct
    // write to the flag, further down, shows only after the next step.
    gun->ToggleZoom();
    EXPECT_TRUE(gun->zoomed);
    EXPECT_TRUE(overlay->active_self());
    EXPECT_FALSE(model->active_self());
    EXPECT_FLOAT_EQ(camera->field_of_view, 12.0f);
    EXPECT_FLOAT_EQ(controller->look_scale, 0.2f);
    hold("TurnRight", 1.0);
    // The full turn rate is 80 degrees a second, so one second at a look scale of 0.2 gives 16
    // degrees. A frame more or less is about 0.27 degrees, which the tolerance of 0.5 covers.
    EXPECT_NEAR(controller->yaw, 80.0f * 0.2f, 0.5f) << "a fifth of the turn through the scope";

    gun->zoomed = false;  // written directly, as a fail zone does
    // The gun has to notice the changed flag in its own update and put back all four things:
    // overlay, model, field of view and look scale.
    engine.step(dt);
    EXPECT_FALSE(overlay->active_self());
    EXPECT_TRUE(model->active_self());
    EXPECT_FLOAT_EQ(camera->field_of_view, 60.0f);
    EXPECT_FLOAT_EQ(controller->look_scale, 1.0f);

    engine.input().set_button("Zoom", true);
    engine.step(dt);
    EXPECT_TRUE(gun->zoomed) << "the Zoom button toggles";
}

TEST_F(KitTest, the_player_walks_along_its_heading_and_looks_within_its_pitch_limits) {
    // Yaw 90 faces +x, which puts the player's left at +z; that is why the step to the left below
    // adds to z. No mover is attached in this test, so nothing is needed underfoot and y stays 0.
    controller->yaw = 90.0f;
    hold("Forward", 1.0);
    expect_near(player->position(), {controller->walk_speed, 0, 0}, 0.1f);
    hold("Left", 0.5);
    expect_near(player->position(), {controller->walk_speed, 0, controller->walk_speed * 0.5f}, 0.1f);

    // Three seconds is long enough to run into the limit, and the exact comparison then shows that
    // the pitch is clamped there.
    hold("LookUp", 3.0);
    EXPECT_FLOAT_EQ(controller->pitch, controller->min_pitch);
    EXPECT_NEAR(head->forward().y, std::sin(glm::radians(-controller->min_pitch)), 1e-3f) << "negative pitch looks up";
    engine.input().set_axis("Mouse Y", -1.0f);  // pointer down one unit a frame
    engine.step(dt);
    // The axis keeps its value until it is set again, so it is cleared to keep later frames from
    // tilting the look further.
    engine.input().set_axis("Mouse Y", 0.0f);
    // One unit of pointer travel adds mouse_look degrees, with no scaling by frame time. It moves
    // away from the limit, so the clamp does not hide it.
    EXPECT_NEAR(controller->pitch, controller->min_pitch + controller->mouse_look, 1e-3f);

    // Frozen time holds the player still.
    engine.time().time_scale = 0.0f;
    const cs::Vec3 here = player->position();
    hold("Forward", 0.5);
    expect_near(player->position(), here);
}

TEST_F(KitTest, on_a_character_mover_the_player_stops_at_a_parapet_and_falls_off_an_edge) {
    // A roof 10 m up from x -5 to 5 with a 0.5 parapet along z 4 and the street below; the
    // player on the roof facing +x, its capsule clear of the roof it starts on.
    auto box = [&](const char* name, cs::Vec3 centre, cs::Vec3 size) {
        cs::SceneObject& o = engine.create_object(name);
        o.set_position(centre);
        o.add_component<cs::BoxCollider>().size = size;
    };
    box("Street", {0, -0.5f, 0}, {60, 1, 30});
    box("Roof", {0, 5, 0}, {10, 10, 10});
    box("Parapet", {0, 10.25f, 4.1f}, {10, 0.5f, 0.2f});
    player->set_position({0, 10, 0});
    player->set_rotation(cs::quat_from_euler({0, 90, 0}));
    auto& mover = player->add_component<cs::CharacterMover>();
    mover.radius = 0.35f;
    mover.height = 1.8f;
    // Half the height is 0.9, so the capsule's bottom sits 0.92 - 0.9 = 0.02 above the player's
    // origin at its feet.
    mover.center = {0, 0.92f, 0};
    engine.step(dt);
    EXPECT_TRUE(mover.grounded);

    hold("Left", 2.0);
    // The parapet's near face is at 4.1 - 0.1 = 4.0, so a radius of 0.35 stops the centre near z
    // 3.65. The lower bound of 3 shows that the player did walk there and was not held up earlier.
    EXPECT_LT(player->position().z, 4.0f - mover.radius + 0.05f);
    EXPECT_GT(player->position().z, 3.0f);
    EXPECT_NEAR(player->position().y, 10.0f, 0.03f) << "half a metre is a wall, not a step";

    hold("Forward", 2.0);  // past the roof's end at x 5
    // Leaves time for the 10 m drop to end, so the checks see the player at rest on the street.
    seconds(2.0);
    EXPECT_NEAR(player->position().y, 0.0f, 0.03f);
    EXPECT_TRUE(mover.grounded);
    // Landing must clear the fall speed to exactly 0; a leftover would carry into the next drop.
    EXPECT_EQ(controller->fall_speed, 0.0f);
}

TEST_F(KitTest, a_rotation_given_from_outside_becomes_the_look_with_the_tilt_on_the_head) {
    // One rotation holds both turns. The controller has to split it, the 30 degrees of yaw staying
    // on the body and the 10 of pitch going to the head, while the head still looks where the
    // whole rotation pointed.
    player->set_rotation(cs::quat_from_euler({10, 30, 0}));
    engine.step(dt);
    EXPECT_NEAR(controller->yaw, 30.0f, 1e-3f);
    EXPECT_NEAR(controller->pitch, 10.0f, 1e-3f);
    EXPECT_NEAR(player->forward().y, 0.0f, 1e-5f) << "the body stays upright";
    expect_near(head->forward(), cs::quat_from_euler({10, 30, 0}) * cs::world_forward);
}

TEST_F(KitTest, the_sway_eases_toward_the_breath_hold_target_and_none_holds_the_aim_still) {
    controller->breath_hold_target = 1.0f;
    seconds(1.0);
    // The strength starts from 0, so after one second a value between 0.7 and 0.85 shows a gradual
    // approach: neither a jump to the target nor no movement.
    EXPECT_GT(controller->sway_strength, 0.7f);
    EXPECT_LT(controller->sway_strength, 0.85f);
    const cs::Vec3 before = head->forward();
    seconds(0.5);
    EXPECT_GT(glm::length(head->forward() - before), 1e-3f) << "the aim drifts";

    controller->breath_hold_target = 0.0f;
    // Setting only the target to 0 would let the sway fade slowly, and the aim would go on moving
    // through the comparison below.
    controller->sway_strength = 0.0f;
    // One frame without sway takes the last offset off the head before the reference direction is
    // read.
    engine.step(dt);
    const cs::Vec3 still = head->forward();
    seconds(1.0);
    expect_near(head->forward(), still, 1e-6f);
}

TEST(ScoreKeeper, kills_add_to_the_total_and_show_their_points_and_distance_for_a_while) {
    cs::Engine engine;
    cs::SceneObject& hud = engine.create_object("Hud");
    auto& total = engine.create_object("Total", &hud).add_component<cs::Text>();
    auto& line = engine.create_object("Kill", &hud).add_component<cs::Text>();
    auto& keeper = hud.add_component<cs::ScoreKeeper>();
    keeper.score_text = total.ref_to<cs::Text>();
    keeper.kill_text = line.ref_to<cs::Text>();
    engine.step(dt);
    EXPECT_EQ(total.text, "0");
    keeper.add_score(50, 86.4f);
    keeper.add_score(10, 120.6f);
    EXPECT_EQ(keeper.score, 60);
    EXPECT_EQ(total.text, "60");
    // The line shows the latest kill only, not the sum, and the distance is rounded to whole
    // metres: 120.6 becomes 121.
    EXPECT_EQ(line.text, "+10  121 m");
    // 140 frames are about 2.33 s and 160 about 2.67 s, so the line must clear somewhere between
    // the two.
    for (int i = 0; i < 140; ++i) engine.step(dt);
    EXPECT_EQ(line.text, "+10  121 m");
    for (int i = 0; i < 20; ++i) engine.step(dt);
    EXPECT_EQ(line.text, "");
}

}  // namespace
