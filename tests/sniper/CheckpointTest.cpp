// The checkpoint mission's targets, director and close-range enemy: small scenes built here for
// the rules, the campaign's real mission scene for its tables.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "Steps.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/fps/ScoreKeeper.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Assets.h"
#include "platform/store/ProgressStore.h"
#include "sniper/checkpoint/DamageManager.h"
#include "sniper/checkpoint/Enemy.h"
#include "sniper/checkpoint/GameManagerScriptForSniper.h"
#include "sniper/checkpoint/LevelFailEnemy.h"

namespace {

constexpr double dt = 1.0 / 60.0;

// A director with a given checkpoint, the panels, a kit gun, a score keeper, and targets made
// on demand with the soldier's three dead bodies.
class Targets : public ::testing::Test {
protected:
    // The gun starts zoomed so that a test can see the scope being closed, and only the Next panel
    // starts visible, as the last missions have to hide it.
    void SetUp() override {
        cs::SceneObject& manager = engine.create_object("GameManager");
        director = &manager.add_component<GameManagerScriptForSniper>();
        director->CheckPoint = 2;
        for (const char* name : {"Complete", "GameOver", "Next", "More"}) panels.push_back(&engine.create_object(name));
        panels[0]->set_active(false);
        panels[1]->set_active(false);
        panels[3]->set_active(false);
        gun = &engine.create_object("Rifle").add_component<cs::KitGun>();
        gun->zoomed = true;
        keeper = &engine.create_object("Hud").add_component<cs::ScoreKeeper>();
        // The order matters: the last argument of ApplyDamage picks from this list, 0 for legs, 1
        // for body and 2 for head.
        for (const char* part : {"Legs", "Body", "Head"})
            bodies.push_back(engine.assets().template_named(std::string("checkpoint/DeadSoldier") + part));
    }

    // The fields are filled in before the target has started, so a test makes its targets, steps
    // once and only then deals damage. Names run Target0, Target1 and so on within one test.
    DamageManager& target(const char* tag, cs::Vec3 at = {0, 0, 0}) {
        cs::SceneObject& o = engine.create_object("Target" + std::to_string(made++));
        o.set_tag(tag);
        o.set_position(at);
        auto& d = o.add_component<DamageManager>();
        d.deadbody = bodies;
        d.GameObj = director->object().ref();
        d.LevelComplete = panels[0]->ref();
        d.GameOver = panels[1]->ref();
        d.Next = panels[2]->ref();
        d.moreGames = panels[3]->ref();
        return d;
    }
    void seconds(double s) { cs::test::seconds(engine, s, dt); }
    bool complete() const { return panels[0]->active_self(); }
    bool game_over() const { return panels[1]->active_self(); }

    cs::Engine engine;
    GameManagerScriptForSniper* director = nullptr;
    // By index: 0 is Complete, 1 is GameOver, 2 is Next and 3 is More.
    std::vector<cs::SceneObject*> panels;
    cs::KitGun* gun = nullptr;
    cs::ScoreKeeper* keeper = nullptr;
    std::vector<cs::Template> bodies;
    int made = 0;
};

TEST_F(Targets, kills_count_toward_the_checkpoint_and_only_the_equal_count_completes) {
    // There are three targets for a checkpoint of 2, so one kill falls below it, one meets it and
    // one goes past it.
    DamageManager& first = target("Enemy");
    DamageManager& second = target("Enemy");
    DamageManager& third = target("Enemy");
    engine.step(dt);
    first.ApplyDamage(100, {}, 30.0f, 0);
    EXPECT_EQ(DamageManager::targetSpointer, 1);
    EXPECT_EQ(first.targetPointer, 1);
    seconds(1.5);
    EXPECT_FALSE(complete());

    second.ApplyDamage(100, {}, 30.0f, 1);
    EXPECT_EQ(DamageManager::targetSpointer, 2);
    // 0.95 s and then 0.1 s more bracket the 1 s delay from both sides.
    seconds(0.95);
    EXPECT_FALSE(complete()) << "1 s after the kill, not before";
    seconds(0.1);
    EXPECT_TRUE(complete());
    EXPECT_FALSE(gun->zoomed);
    EXPECT_TRUE(panels[2]->active_self()) << "a mission below 14 keeps its next button";

    // The panel is hidden again by hand so that a second completion would show.
    panels[0]->set_active(false);
    third.ApplyDamage(100, {}, 30.0f, 1);
    EXPECT_EQ(DamageManager::targetSpointer, 3);
    seconds(1.5);
    EXPECT_FALSE(complete()) << "beyond the checkpoint nothing more completes";
}

TEST_F(Targets, a_bystander_ends_the_game_after_the_step_and_counts_nothing_nor_do_other_tags) {
    DamageManager& bystander = target("traffic");
    DamageManager& crate = target("Untagged");
    engine.step(dt);
    gun->zoomed = true;
    bystander.ApplyDamage(100, {}, 12.0f, 1);
    EXPECT_FALSE(game_over()) << "scheduled, not run within the death";
    engine.step(dt);
    EXPECT_TRUE(game_over());
    EXPECT_FALSE(gun->zoomed);
    crate.ApplyDamage(100, {}, 12.0f, 1);
    // Neither death touches the shared count, so killing bystanders or props cannot complete a
    // mission.
    EXPECT_EQ(DamageManager::targetSpointer, 0);
    EXPECT_EQ(crate.targetPointer, 0);
    seconds(1.5);
    EXPECT_FALSE(complete());
}

TEST_F(Targets, a_target_numbered_by_the_scene_raises_its_own_number_and_not_the_count) {
    DamageManager& numbered = target("Enemy");
    // A number other than 0 marks the target as numbered by the scene. Its death raises 3 to 4 and
    // leaves the shared count alone, unlike a target at 0, which takes its number from that count.
    numbered.targetPointer = 3;
    engine.step(dt);
    numbered.ApplyDamage(100, {}, 5.0f, 0);
    EXPECT_EQ(numbered.targetPointer, 4);
    EXPECT_EQ(DamageManager::targetSpointer, 0);
}

TEST_F(Targets, a_head_shot_kills_at_once_with_its_body_and_pays_five_times_with_the_range) {
    DamageManager& soldier = target("Enemy", {5, 0, 40});
    // The body is turned and the head tilted within it, so the head's world pose differs from its
    // local one, and copying the wrong one would show below.
    soldier.object().set_rotation(cs::quat_from_euler({0, 30, 0}));
    cs::SceneObject& head = engine.create_object("Head", &soldier.object());
    head.set_local_position({0, 1.78f, 0});
    head.set_local_rotation(cs::quat_from_euler({20, 0, 0}));
    engine.step(dt);
    soldier.ApplyDamage(150, {}, 86.4f, 2);
    // Health starts at 100 and is not held at 0, so 150 points of damage leave -50.
    EXPECT_EQ(soldier.hp, -50);
    EXPECT_FALSE(soldier.object().active_self()) << "hidden at once";
    EXPECT_EQ(keeper->score, 50);
    EXPECT_EQ(keeper->last_points, 50);
    EXPECT_FLOAT_EQ(keeper->last_distance, 86.4f);

    cs::SceneObject* dead = engine.find("DeadSoldierHead");
    ASSERT_NE(dead, nullptr);
    EXPECT_EQ(dead->position(), soldier.object().position());
    // Posed child by namesake child: the head takes the soldier's head's world pose, the blood
    // pool, which the soldier has no namesake for, keeps the template's.
    const cs::SceneObject* dead_head = dead->find_child("Head");
    EXPECT_NEAR(glm::distance(dead_head->position(), head.position()), 0.0f, 1e-4f);
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(dead_head->rotation(), head.rotation())), 1.0f, 1e-5f);
    EXPECT_NEAR(dead->find_child("Blood")->local_position().y, 0.03f, 1e-5f);

    // This passes the 1 s mark by a little, and the 4 s further on bring the total to 5.05 s, just
    // past the dead body's 5 s.
    seconds(1.05);
    EXPECT_EQ(engine.find_path("Target0"), nullptr) << "the target goes 1 s after its death";
    ASSERT_NE(engine.find("DeadSoldierHead"), nullptr);
    seconds(4.0);
    EXPECT_EQ(engine.find("DeadSoldierHead"), nullptr) << "the dead body 5 s after";
}

TEST_F(Targets, damage_without_a_suffix_kills_in_the_next_frame_with_a_random_body) {
    std::set<std::string> seen;
    // If the three bodies are equally likely, twelve draws all giving the same one happen about
    // once in 177,000 runs.
    for (int i = 0; i < 12; ++i) {
        DamageManager& soldier = target("Enemy");
        engine.step(dt);
        // The health goes from 100 to 40 and then to -20. With no suffix the death waits for the
        // step, so a third hit can still arrive, and it must change neither the health nor the
        // recorded distance.
        soldier.ApplyDamage(60, {}, 10.0f);
        soldier.ApplyDamage(60, {}, 20.0f);
        EXPECT_TRUE(soldier.object().active_self()) << "alive until the frame step";
        EXPECT_FLOAT_EQ(soldier.distancedamage, 20.0f);
        soldier.ApplyDamage(60, {}, 30.0f);
        EXPECT_FLOAT_EQ(soldier.distancedamage, 20.0f) << "no damage once the health is gone";
        engine.step(dt);
        EXPECT_FALSE(soldier.object().active_self());
        // The dead body found is destroyed at once, otherwise it would be found again in the next
        // round.
        for (const char* name : {"DeadSoldierLegs", "DeadSoldierBody", "DeadSoldierHead"})
            if (cs::SceneObject* o = engine.find(name)) {
                seen.insert(name);
                engine.destroy(*o);
            }
        engine.step(dt);
    }
    EXPECT_GE(seen.size(), 2u) << "the body is drawn from the list, not fixed";
}

TEST_F(Targets, a_death_without_its_dead_body_stops_after_the_count) {
    DamageManager& soldier = target("Enemy");
    // This drops entry 2, the head, which is the one the shot below asks for.
    soldier.deadbody.resize(2);
    engine.step(dt);
    // As a hit zone calls it, inside a hook: the missing entry stops the death there.
    engine.guarded(soldier, "test", [&] { soldier.ApplyDamage(100, {}, 10.0f, 2); });
    // The order inside a death shows here: the count is raised first, then the body is fetched,
    // and hiding the target and paying the score come after that, so they never happen.
    EXPECT_EQ(DamageManager::targetSpointer, 1);
    EXPECT_TRUE(soldier.object().active_self());
    EXPECT_EQ(keeper->score, 0);
}

TEST_F(Targets, the_last_missions_complete_with_more_games_instead_of_next) {
    // Missions are numbered from 0, so 14 is the fifteenth. For it the completion swaps the Next
    // panel for the More panel.
    engine.store().set_int("level", 14);
    director->CheckPoint = 1;
    DamageManager& soldier = target("Enemy");
    engine.step(dt);
    soldier.ApplyDamage(100, {}, 10.0f, 0);
    seconds(1.1);
    EXPECT_TRUE(complete());
    EXPECT_FALSE(panels[2]->active_self());
    EXPECT_TRUE(panels[3]->active_self());
}

// The count is static, so it outlives engines and carries over from one test to the next; the
// reset at a target's start is what gives each mission a clean count. It also means that a target
// starting in the middle of a mission wipes the kills made so far.
TEST_F(Targets, every_start_of_a_target_clears_the_shared_count) {
    DamageManager::targetSpointer = 7;
    target("Enemy");
    engine.step(dt);
    EXPECT_EQ(DamageManager::targetSpointer, 0);
}

TEST(LevelFailEnemy, only_a_soldier_entering_shows_the_failed_panel_and_closes_the_scope) {
    struct Case {
        const char* tag;
        bool fails;
    };
    for (const Case c : {Case{"Enemy", true}, Case{"traffic", false}, Case{"Player", false}}) {
        SCOPED_TRACE(c.tag);
        cs::Engine engine;
        cs::SceneObject& failed = engine.create_object("Failed");
        failed.set_active(false);
        auto& gun = engine.create_object("Rifle").add_component<cs::KitGun>();
        gun.zoomed = true;
        cs::SceneObject& zone = engine.create_object("FailZone");
        zone.set_position({0, 1, 0});
        zone.add_component<cs::BoxCollider>().is_trigger = true;
        zone.add_component<LevelFailEnemy>().MisisonFailed = failed.ref();
        cs::SceneObject& walker = engine.create_object("Walker");
        walker.set_tag(c.tag);
        // Three units to the side keeps the walker clear of the zone, so the first ten steps prove
        // that the panel does not open by itself.
        walker.set_position({-3, 1, 0});
        walker.add_component<cs::SphereCollider>();
        auto& body = walker.add_component<cs::PhysicsBody>();
        // Being kinematic, the walker stays where the test puts it and does not fall.
        body.is_kinematic = true;
        for (int i = 0; i < 10; ++i) engine.step(dt);
        EXPECT_FALSE(failed.active_self());
        walker.set_position({0, 1, 0});
        // A few steps give the physics time to notice the overlap and report the entry.
        for (int i = 0; i < 3; ++i) engine.step(dt);
        EXPECT_EQ(failed.active_self(), c.fails);
        EXPECT_EQ(gun.zoomed, !c.fails);
        // Failing here only shows the panel; game time is not stopped.
        EXPECT_EQ(engine.time().time_scale, 1.0f);
    }
}

// The campaign's own mission scene.
struct Mission {
    // The engine owns the scene, so the director below is valid only as long as this Mission
    // lives.
    std::unique_ptr<cs::Engine> engine;
    GameManagerScriptForSniper* director = nullptr;
};

// The mission number goes into the store before the scene loads, because the director reads it as
// it starts. The step then runs that start, so the caller gets a scene that is already set up. The
// director is null if the scene has none.
Mission start_mission(int number) {
    cs::EngineOptions options;
    options.campaign = "checkpoint";
    Mission m{std::make_unique<cs::Engine>(options)};
    m.engine->store().set_int("level", number);
    m.engine->load_scene_now("GamePlay");
    m.engine->step(dt);
    m.director = m.engine->find_component<GameManagerScriptForSniper>();
    return m;
}

TEST(GameManagerScriptForSniper, each_mission_places_the_player_switches_on_its_group_and_takes_its_checkpoint) {
    // Kills needed for missions 0 to 14. The same numbers are used further down to count the
    // soldiers, so changing a group in the scene means changing its entry here too.
    const int table[] = {1, 2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 2, 4, 1, 4};
    for (int n = 0; n < 15; ++n) {
        SCOPED_TRACE(n);
        Mission m = start_mission(n);
        ASSERT_NE(m.director, nullptr);
        EXPECT_EQ(m.director->CheckPoint, table[n]);
        EXPECT_EQ(m.director->Check, n);
        const cs::SceneObject& spawn = *m.director->SpwanPlayer[static_cast<std::size_t>(n)];
        // The small tolerance leaves room for the player settling during the one step that has
        // already run.
        EXPECT_NEAR(glm::distance(m.director->Player->position(), spawn.position()), 0.0f, 0.03f);
        // The body turns only about the vertical, so the spawn point's forward is flattened to the
        // ground and brought back to length 1 before the two are compared.
        EXPECT_NEAR(std::abs(glm::dot(m.director->FPSmotor->object().rotation() * cs::world_forward,
                                      glm::normalize(cs::Vec3((spawn.rotation() * cs::world_forward).x, 0.0f,
                                                              (spawn.rotation() * cs::world_forward).z)))),
                    1.0f, 1e-4f)
            << "the body faces the spawn point's heading";
        for (int g = 0; g < 15; ++g)
            EXPECT_EQ(m.director->Levels[static_cast<std::size_t>(g)]->active_self(), g == n) << "group " << g;
        // The soldiers of the group are as many as its kills, so that every one must fall.
        EXPECT_EQ(static_cast<int>(m.engine->find_all_with_tag("Enemy").size()), table[n]);
        EXPECT_GT(m.engine->find_all_with_tag("traffic").size(), 0u);
    }
}

TEST(GameManagerScriptForSniper, a_number_beyond_the_lists_leaves_the_scene_as_it_was) {
    // The lists have entries 0 to 14, so 15 is the first number past their end. The director still
    // records it in Check but places nothing and switches no group on.
    Mission m = start_mission(15);
    EXPECT_EQ(m.director->CheckPoint, 1) << "the scene's value";
    EXPECT_EQ(m.director->Check, 15);
    for (const auto& group : m.director->Levels) EXPECT_FALSE(group->active_self());
}

TEST(GameManagerScriptForSniper, the_aim_is_held_still_every_frame) {
    Mission m = start_mission(0);
    cs::FirstPersonController& motor = *m.director->FPSmotor;
    // A value of 1 is set by hand, so the 0 after the step shows that the director writes it each
    // frame and not only at its start.
    motor.breath_hold_target = 1.0f;
    m.engine->step(dt);
    EXPECT_EQ(motor.breath_hold_target, 0.0f);
}

// The close-range enemy on a floor, the player's "Look" object far off.
class CloseEnemy : public ::testing::Test {
protected:
    // The floor box is 1 high and centred at -0.5, so its top lies at y = 0, where the enemy's
    // feet are. The player's object starts 76 units away, outside the range in which the enemy
    // turns and fires, so the wander tests are not disturbed.
    void SetUp() override {
        cs::SceneObject& floor = engine.create_object("Floor");
        floor.set_position({630, -0.5f, 16});
        floor.add_component<cs::BoxCollider>().size = {60, 1, 60};
        look = &engine.create_object("Player");
        look->set_tag("Look");
        look->set_position({630, 0, -60});
        cs::SceneObject& self = engine.create_object("Enemy");
        self.set_position({630, 0, 16});
        // The capsule a little above the feet: one that starts touching the floor would pass
        // through it, as a mover leaves what it starts inside.
        auto& mover = self.add_component<cs::CharacterMover>();
        mover.step_offset = 0.4f;
        mover.radius = 0.25f;
        mover.height = 1.9f;
        // Half of the 1.9 height is 0.95, so with the centre at 0.97 the capsule ends 0.02 above
        // the feet.
        mover.center = {0, 0.97f, 0};
        clips = &self.add_component<cs::ClipPlayer>();
        for (const char* clip : {"Idle", "Run", "Throw"})
            clips->clips.push_back({engine.assets().clip(std::string("checkpoint/enemy/") + clip)});
        auto& capsule = self.add_component<cs::CapsuleCollider>();
        capsule.radius = 0.25f;
        capsule.height = 1.9f;
        capsule.center = {0, 0.97f, 0};
        collider = &capsule;
        enemy = &self.add_component<Enemy>();
        // The enemy starts here, so every test begins with its references found and a first target
        // already drawn.
        engine.step(dt);
    }

    cs::Engine engine;
    cs::SceneObject* look = nullptr;
    cs::Collider* collider = nullptr;
    cs::ClipPlayer* clips = nullptr;
    Enemy* enemy = nullptr;
};

TEST_F(CloseEnemy, wander_targets_and_think_times_are_drawn_within_the_area) {
    EXPECT_EQ(enemy->Player.get(), look);
    EXPECT_EQ(enemy->Myself.get(), &enemy->object());
    std::set<int> states;
    for (int i = 0; i < 40; ++i) {
        // Running the think time down to 0 forces a new draw in the next step, so 40 rounds give
        // 40 draws without waiting for hundreds of frames.
        enemy->timethink = 0;
        engine.step(dt);
        const cs::Vec3& t = enemy->targetPosition;
        // The bounds are 50 either way from the enemy's place at x 630 and z 16: 580 to 680, and
        // -34 to 66.
        EXPECT_GE(t.x, 580.0f);
        EXPECT_LE(t.x, 680.0f);
        EXPECT_GE(t.z, -34.0f);
        EXPECT_LE(t.z, 66.0f);
        // The targets are drawn as whole numbers.
        EXPECT_EQ(t.x, std::floor(t.x));
        EXPECT_GE(enemy->timethink, 100);
        EXPECT_LE(enemy->timethink, 499);
        states.insert(enemy->state);
    }
    EXPECT_EQ(states, (std::set<int>{0, 1}));
    const int left = enemy->timethink;
    engine.step(dt);
    EXPECT_EQ(enemy->timethink, left - 1) << "counted in frames";
}

TEST_F(CloseEnemy, it_walks_toward_its_target_or_stands_with_the_pose_to_match) {
    // The test runs far fewer than 1000 frames, so no new draw can overwrite the state and target
    // set here.
    enemy->timethink = 1000;
    enemy->state = 0;
    enemy->targetPosition = {660, 0, 16};
    // 120 frames are 2 s, with the target 30 units away along +x, so the enemy is still walking
    // when it is checked.
    for (int i = 0; i < 120; ++i) engine.step(dt);
    EXPECT_EQ(clips->playing(), "Run");
    EXPECT_GT(enemy->object().position().x, 630.0f + 4.0f) << "about Speed x 2 s, less the start";
    EXPECT_NEAR(enemy->object().forward().x, 1.0f, 1e-3f);
    EXPECT_TRUE(enemy->isGrounded);
    EXPECT_NEAR(enemy->object().position().y, 0.0f, 0.03f);

    enemy->state = 1;
    const cs::Vec3 here = enemy->object().position();
    engine.step(dt);
    EXPECT_EQ(clips->playing(), "Idle");
    EXPECT_EQ(enemy->moveDirection.x, 0.0f);
    EXPECT_EQ(enemy->moveDirection.z, 0.0f);
    // Standing still clears only the sideways movement; the fall speed stays in it and keeps the
    // enemy pressed to the floor.
    EXPECT_EQ(enemy->moveDirection.y, enemy->fallvelocity);
    EXPECT_NEAR(glm::distance(enemy->object().position(), here), 0.0f, 1e-4f);
}

TEST_F(CloseEnemy, without_a_collider_it_never_counts_as_grounded_and_falls_harder_each_frame) {
    enemy->timethink = 1000;
    // Whether the enemy is grounded is judged through its collider, while the mover alone handles
    // the collision with the floor. Taking the collider away separates the two.
    engine.destroy(*collider);
    enemy->object().set_position({630, 5, 16});
    engine.step(dt);
    const float before = enemy->fallvelocity;
    engine.step(dt);
    EXPECT_FALSE(enemy->isGrounded);
    // The pull is 90 a second, which is 1.5 for each frame of 1/60 s. The 60 frames below
    // therefore take off about 90 more, well past the -80 expected there.
    EXPECT_NEAR(enemy->fallvelocity, before - 90.0f * static_cast<float>(dt), 1e-4f);
    for (int i = 0; i < 60; ++i) engine.step(dt);
    EXPECT_LT(enemy->fallvelocity, -80.0f) << "the vertical speed is not reset on landing";
    EXPECT_NEAR(enemy->object().position().y, 0.0f, 0.03f) << "the mover still stops it on the floor";
}

TEST_F(CloseEnemy, near_the_player_it_turns_and_fires_every_three_seconds) {
    enemy->RotationDamping = 3.0f;
    enemy->Shooting = "Throw";
    // The shell is thrown from this point, which hangs on the enemy and so turns with it.
    cs::SceneObject& spawn = engine.create_object("Hand", &enemy->object());
    spawn.set_local_position({0, 1.5f, 0.5f});
    enemy->ShellSpawn = spawn.ref();
    enemy->Shell = engine.assets().template_named("checkpoint/Shell");
    // The player is now 10 units away along +x, which is also the way the enemy must face in the
    // end.
    look->set_position({640, 0, 16});
    engine.step(dt);
    EXPECT_NEAR(enemy->PlayerDistance, 10.0f, 0.1f) << "less its first step of wander";
    int shells = 0;
    // 450 frames, or 7.5 s. A third throw, scheduled at 7 s, would leave the hand only at 8 s,
    // after the loop has ended.
    for (int i = 0; i < 60 * 7 + 30; ++i) {
        engine.step(dt);
        if (cs::SceneObject* shell = engine.find("Shell")) {
            ++shells;
            // The new name keeps a shell that is still in the scene from being counted again in
            // the following frames.
            shell->set_name("Thrown");
        }
    }
    // Scheduled at 1 s and 4 s, thrown 1 s after each, so two in 7.5 s.
    EXPECT_EQ(shells, 2);
    EXPECT_EQ(clips->playing(), "Throw");
    EXPECT_NEAR(enemy->object().forward().x, 1.0f, 1e-3f);
}

}  // namespace
