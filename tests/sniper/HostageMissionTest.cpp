// The hostage mission on its own scene: the rifle's placement, its magazine and menu, the aim
// ray's kills, the guards, the hostage and the alarm.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Steps.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "sniper/hostage/AimPoint.h"
#include "sniper/hostage/EnemyControler.h"
#include "sniper/hostage/GuardAlarm.h"
#include "sniper/hostage/Hostage.h"
#include "sniper/hostage/SniperBody.h"
#include "sniper/hostage/SniperControl.h"

namespace {

// Frame length that start() and the waits use. The waits around a delay leave slack on both sides,
// such as 11.9 s and then 0.2 s more for a 12 s delay, so a frame's rounding does not decide a
// test.
constexpr double dt = 1.0 / 60.0;

// The campaign has to be in the options before the engine is built. Both the fixture's engine and
// the second engine in the subscriber test are made from this.
cs::EngineOptions hostage_campaign() {
    cs::EngineOptions options;
    options.campaign = "hostage";
    return options;
}

// The mission scene for "level" = `level` (so "Level" = `level` + 1), one frame in.
class HostageMission : public ::testing::Test {
protected:
    // The order matters: the level goes into the store before the scene loads, since the scene
    // picks its mission from it, and one frame runs before anything is looked up. The pointers
    // belong to the scene just loaded, so each call fetches them again and older ones must not be
    // used. A level is one less than its mission number: start(2) goes with group(3), hostage(3)
    // and guard(3, n).
    void start(int level) {
        engine.store().set_int("level", level);
        engine.load_scene_now("GamePlay");
        engine.step(dt);
        rifle = engine.find_path("RifleCamera");
        control = rifle->get_component<SniperControl>();
        aim = rifle->get_component<AimPoint>();
        body = engine.find_path("RifleCamera/Holder/SniperBody")->get_component<SniperBody>();
        canvas = engine.find_path("Canvas");
    }
    void seconds(double s) { cs::test::seconds(engine, s, dt); }
    // Canvas children are reached by position, so their order in the scene is a contract with
    // these tests. As used here, 0 and 2 show with the scope, 1 is the scope toggle, 3 holds the
    // guard counters, 4 the round icons, 5 the hostage notice, 6 and 13 the pause screens, 9 the
    // alert, and 15 the loading overlay.
    cs::SceneObject& hud(int index) { return canvas->child(index); }
    // Has to find groups that are switched off as well, because the placement test reads
    // active_self() on all fifteen.
    cs::SceneObject* group(int mission) { return engine.find_path("Level/Mission" + std::to_string(mission)); }
    cs::SceneObject* in_group(int mission, const std::string& path) {
        return engine.find_path("Level/Mission" + std::to_string(mission) + "/" + path);
    }
    Hostage& hostage(int mission) { return *in_group(mission, "Hostage")->get_component<Hostage>(); }
    // Missions count from 1 but guards from 0, so mission 3 has Guard0 to Guard2.
    EnemyControler& guard(int mission, int n) {
        return *in_group(mission, "Guard" + std::to_string(n))->get_component<EnemyControler>();
    }
    // Calls the handler by name, as the firing animation's event would. It spends a round and
    // raises the Fire event but drops no guard; a kill needs control->Fire() followed by a physics
    // step with the aim ray on the target.
    void fire_moment() { engine.call(*body, "FireMomentAnimation"); }
    // Turns the rifle so that its aim ray runs through a point 1.3 above `target`'s feet, and
    // runs a physics step (a 1/60 s frame does not always hold one).
    void aim_at(const cs::SceneObject& target) {
        rifle->look_at(target.position() + cs::Vec3(0, 1.3f, 0));
        physics_step();
    }
    // 0.02 s is a whole physics step, so each call holds at least one whatever time earlier frames
    // left over.
    void physics_step() { engine.step(0.02); }
    std::uint64_t played(const std::string& clip) { return engine.audio().play_count(clip); }
    // Counts exact matches among the lines the log holds now, from first_index() up to but not
    // including next_index(). Tests use the count to show that a message came once and not on each
    // frame.
    int logged(const std::string& line) {
        int n = 0;
        for (std::uint64_t i = engine.log().first_index(); i < engine.log().next_index(); ++i)
            n += engine.log().line(i) == line;
        return n;
    }

    // Owns the scene that the raw pointers below point into. They stay null until start() runs.
    cs::Engine engine{hostage_campaign()};
    cs::SceneObject* rifle = nullptr;
    SniperControl* control = nullptr;
    AimPoint* aim = nullptr;
    SniperBody* body = nullptr;
    cs::SceneObject* canvas = nullptr;
};

// The tolerance applies to each axis by itself, not to the distance. A failure is reported at
// these lines, so callers that loop over cases add a SCOPED_TRACE to show which one failed.
void expect_near(const cs::Vec3& got, const cs::Vec3& want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// ---- placement ------------------------------------------------------------------------------

struct PlacementCase {
    int level;  // "level"; the mission scene makes "Level" one more
    cs::Vec3 position;
    float yaw_degrees;  // -1: the scene's own rotation
    int group;          // 0: none switched on
    int guards;         // -1: the scene's count
};

// Covers both ends of the level range, values outside it, and the step from one guard to two
// between levels 5 and 6. Every value outside 0 to 14 must land on the same fallback placement
// with no mission running.
TEST_F(HostageMission, each_level_places_the_rifle_switches_its_group_and_counts_its_guards) {
    const PlacementCase cases[] = {
        {-1, {177, 2.47f, 152}, -1, 0, -1},  // "Level" 0, as an empty store reads
        {-4, {177, 2.47f, 152}, -1, 0, -1},
        {15, {177, 2.47f, 152}, -1, 0, -1},  // "Level" 16
        {0, {191.87f, 5.47f, 153.44f}, 290.0f, 1, 1},
        {5, {191.87f, 5.47f, 153.44f}, 342.3824f, 6, 1},
        {6, {191.87f, 5.47f, 153.44f}, 342.3824f, 7, 2},
        {14, {207.6095f, 16.75141f, 180.9558f}, 211.6606f, 15, 7},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        start(c.level);
        EXPECT_EQ(engine.store().get_int("Level"), c.level + 1);
        expect_near(rifle->position(), c.position);
        // A negative yaw marks the fallback rows, where the rifle must be unrotated on all three
        // axes. The other rows compare the yaw alone.
        if (c.yaw_degrees < 0)
            expect_near(rifle->euler_angles(), cs::Vec3(0.0f), 1e-3f);
        else
            EXPECT_NEAR(rifle->euler_angles().y, c.yaw_degrees, 0.01f);
        // Looks at all fifteen groups, so one left switched on from the previous case fails as
        // well as a missing one. With c.group 0, no group may be on.
        for (int k = 1; k <= 15; ++k) EXPECT_EQ(group(k)->active_self(), k == c.group) << "group " << k;
        // The fallback rows switch no group on, so the counter and both texts are expected to read
        // 0 there.
        const int guards = c.guards < 0 ? 0 : c.guards;
        EXPECT_EQ(control->totallEnemies, guards);
        EXPECT_EQ(canvas->child(3).child(1).get_component<cs::Text>()->text, std::to_string(guards));
        EXPECT_EQ(canvas->child(3).child(2).get_component<cs::Text>()->text, " / " + std::to_string(guards));
    }
}

TEST_F(HostageMission, every_mission_has_its_guards_hostage_and_hiding_points_in_range) {
    for (int level = 0; level < 15; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        start(level);
        const int k = level + 1;
        // The lookup by tag passes over inactive objects, so only the running mission's guards are
        // counted and the switched-off groups add nothing.
        EXPECT_EQ(engine.find_all_with_tag("Enemy").size(), static_cast<std::size_t>(control->totallEnemies));
        ASSERT_EQ(engine.find_all_with_tag("Hostage").size(), 1u);
        EXPECT_GE(engine.find_all_with_tag("WayPoint").size(), 2u);
        for (cs::SceneObject* g : engine.find_all_with_tag("Enemy"))
            EXPECT_LT(glm::length(g->position() - rifle->position()), 190.0f) << g->name();
        // Nothing but a guard stands between the rifle and each guard's chest: a guard may start
        // in line behind another, who then takes the shot first.
        for (cs::SceneObject* g : engine.find_all_with_tag("Enemy")) {
            // Runs a physics step, which refreshes "CurrentEnemy" and under_aim together; both are
            // read below for this guard's ray.
            aim_at(*g);
            const std::string under = engine.store().get_string("CurrentEnemy");
            // Passes when the ray meets the guard aimed at, or another guard who stands nearer to
            // the rifle. under_aim is tested before it is followed, because it is null when the
            // ray meets no guard.
            EXPECT_TRUE(under == g->name() || (under.starts_with("Guard") && aim->under_aim &&
                                               glm::length(aim->under_aim->position() - rifle->position()) <
                                                   glm::length(g->position() - rifle->position())))
                << "mission " << k << ": " << g->name() << " behind " << under;
        }
    }
}

// ---- the magazine and the fire-moment event -------------------------------------------------

TEST_F(HostageMission, six_fire_moments_empty_the_magazine_and_reload) {
    start(1);
    // Shows the scope parts by hand, so that the checks after the sixth shot prove that the reload
    // hides them.
    hud(0).set_active(true);
    hud(2).set_active(true);
    for (int shot = 1; shot <= 5; ++shot) {
        fire_moment();
        EXPECT_FALSE(canvas->child(4).child(shot - 1).active_self());
        EXPECT_EQ(control->fireCounter, shot);
    }
    // The sixth shot empties the magazine. The counter goes straight back to 0 and never reads 6,
    // the scope drops to the wide 65 degree view, and all icons return in the same call without
    // waiting for the reload animation.
    fire_moment();
    EXPECT_EQ(control->fireCounter, 0);
    EXPECT_FALSE(hud(0).active_self());
    EXPECT_FALSE(hud(2).active_self());
    EXPECT_EQ(rifle->get_component<cs::Camera>()->field_of_view, 65.0f);
    EXPECT_TRUE(control->sniperAnim->get_bool("Reload"));
    EXPECT_EQ(played("hostage/reload"), 1u);
    EXPECT_EQ(played("hostage/rifle_shot"), 6u);
    for (const auto& icon : canvas->child(4).children()) EXPECT_TRUE(icon->active_self());
    EXPECT_TRUE(control->sniperHand->active_self());
    EXPECT_TRUE(control->sniperMk12->active_self());
    // The seventh shot starts the next magazine at icon 0.
    fire_moment();
    EXPECT_FALSE(canvas->child(4).child(0).active_self());
}

TEST_F(HostageMission, a_fire_moment_clones_a_tracer_at_the_muzzle_that_flies_and_ends) {
    start(0);
    // Read before the shot, as the tracer must start where the muzzle was at that moment.
    const cs::Vec3 muzzle = control->bulletInsPosition->position();
    fire_moment();
    cs::SceneObject* tracer = engine.find_path("Bullet");
    ASSERT_NE(tracer, nullptr);
    expect_near(tracer->position(), muzzle);
    engine.step(dt);
    // More than 1 unit along the aim in one 1/60 s frame means that the tracer flies faster than
    // 60 units a second.
    EXPECT_GT(glm::dot(tracer->position() - muzzle, rifle->forward()), 1.0f);
    seconds(0.6);
    EXPECT_EQ(engine.find_path("Bullet"), nullptr);
}

TEST_F(HostageMission, a_fire_moment_reaches_the_rifle_then_the_hostage_and_not_a_dead_hostage) {
    start(2);
    Hostage& h = hostage(3);
    fire_moment();
    EXPECT_EQ(control->fireCounter, 1);
    EXPECT_TRUE(h.anim->get_bool("Run"));
    h.Dead();
    // The first shot already set "Run". Clearing it by hand means that a true value below could
    // only come from the second shot reaching the dead hostage.
    h.anim->set_bool("Run", false);
    fire_moment();
    EXPECT_EQ(control->fireCounter, 2);
    EXPECT_FALSE(h.anim->get_bool("Run"));
}

TEST_F(HostageMission, the_fire_event_holds_the_running_missions_subscribers_only) {
    // Fire is a static member, so it outlives scenes and engines. A subscriber that failed to
    // leave when its scene was replaced would stay in the list and raise the count checked at the
    // end.
    for (int again = 0; again < 3; ++again) start(1);
    {
        // An engine that ends with its mission running leaves nothing behind either.
        cs::Engine other{hostage_campaign()};
        other.load_scene_now("GamePlay");
        other.step(dt);
    }
    start(1);
    // The rifle, the hostage and the mission's alarm.
    EXPECT_EQ(SniperBody::Fire.size(), 3u);
}

TEST_F(HostageMission, the_load_animation_start_reaches_the_rifle_camera_by_an_upward_message) {
    start(0);
    // The body sits two levels below RifleCamera, under Holder, so the message has to climb past
    // Holder for the rifle to log its line and play the bolt sound.
    engine.call(*body, "StartLoadAnimation");
    EXPECT_EQ(logged("Start load"), 1);
    EXPECT_EQ(played("hostage/bolt"), 1u);
}

// ---- the scope and the menu ---------------------------------------------------------------------

TEST_F(HostageMission, the_scope_toggle_sets_the_rifle_and_turn_speed_and_the_animation_sets_the_view) {
    start(0);
    cs::Image& toggle = *hud(1).get_component<cs::Image>();
    // Aiming() flips the animator flag, the turn speed and the toggle's sprite. The camera view
    // and the scope overlay change only when AimingOn() or AimingOf() is called on the body, as
    // checked further down.
    control->Aiming();
    EXPECT_TRUE(control->sniperAnim->get_bool("Aiming"));
    EXPECT_EQ(aim->speedToRotate, 150.0f);
    EXPECT_EQ(toggle.sprite, "Regular");
    control->Aiming();
    EXPECT_FALSE(control->sniperAnim->get_bool("Aiming"));
    EXPECT_EQ(aim->speedToRotate, 500.0f);
    EXPECT_EQ(toggle.sprite, "Aim");
    // The Zoom key (Z, a pad's Y) taps the toggle.
    engine.input().set_button("Zoom", true);
    engine.step(dt);
    engine.input().set_button("Zoom", false);
    engine.step(dt);
    EXPECT_TRUE(control->sniperAnim->get_bool("Aiming"));
    control->Aiming();

    // Called twice because a repeated event must leave the same state: the narrow 25 degree view,
    // the overlay shown, and the hand and rifle model hidden.
    for (int twice = 0; twice < 2; ++twice) body->AimingOn();
    EXPECT_EQ(engine.store().get_int("Aiming"), 1);
    EXPECT_EQ(rifle->get_component<cs::Camera>()->field_of_view, 25.0f);
    EXPECT_TRUE(hud(0).active_self());
    EXPECT_TRUE(hud(2).active_self());
    EXPECT_FALSE(control->sniperHand->active_self());
    EXPECT_FALSE(control->sniperMk12->active_self());
    body->AimingOf();
    EXPECT_EQ(engine.store().get_int("Aiming"), 0);
    EXPECT_EQ(rifle->get_component<cs::Camera>()->field_of_view, 65.0f);
    EXPECT_FALSE(hud(0).active_self());
    EXPECT_FALSE(hud(2).active_self());
    EXPECT_TRUE(control->sniperMk12->active_self());
}

TEST_F(HostageMission, pause_toggles_acu_and_resume_keeps_audio_off_unless_sound_is_0) {
    struct Case {
        bool acu_absent;
        int acu_before, acu_after, sound;
        bool audio_back;
    };
    // Pausing turns "ACU" from 0 or absent to 1 and from 1 to 0, and leaves another value such as
    // 5 alone. Only a "Sound" of 0 brings the audio back on resume. The absent case must stay
    // first, since the store keeps "ACU" from then on.
    const Case cases[] = {{true, 0, 1, 0, true}, {false, 1, 0, 0, true}, {false, 5, 5, 1, false}};
    for (const Case& c : cases) {
        start(0);
        if (!c.acu_absent) engine.store().set_int("ACU", c.acu_before);
        engine.store().set_int("Sound", c.sound);
        control->Pause();
        EXPECT_EQ(engine.time().time_scale, 0.0f);
        EXPECT_TRUE(engine.audio().paused);
        EXPECT_EQ(engine.audio().volume, 0.0f);
        EXPECT_TRUE(hud(6).active_self());
        EXPECT_TRUE(hud(13).active_self());
        EXPECT_EQ(engine.store().get_string("Pause"), "ac");
        EXPECT_EQ(engine.store().get_int("ACU"), c.acu_after);
        control->Resume();
        EXPECT_EQ(engine.time().time_scale, 1.0f);
        EXPECT_FALSE(hud(6).active_self());
        EXPECT_FALSE(hud(13).active_self());
        EXPECT_EQ(engine.audio().paused, !c.audio_back);
        EXPECT_EQ(engine.audio().volume, c.audio_back ? 1.0f : 0.0f);
        // The mixer belongs to the engine and not to the scene, so the third case's silence would
        // outlast the test's loop if it were not undone here.
        engine.audio().paused = false;
        engine.audio().volume = 1.0f;
    }
    // Three cases with one Pause() and one Resume() each make six clicks.
    EXPECT_EQ(played("Button Click"), 6u);
}

TEST_F(HostageMission, restart_and_main_menu_show_the_overlay_and_load_their_scenes) {
    for (const auto& [op, scene] : {std::pair{"Restart", "Level1"}, std::pair{"MainMenu", "MainMenu"}}) {
        start(0);
        // Paused first, so the time scale of 1 checked below proves that leaving the mission lifts
        // the pause.
        control->Pause();
        engine.call(*control, op);
        EXPECT_TRUE(hud(15).active_self());
        EXPECT_EQ(engine.time().time_scale, 1.0f);
        // The overlay is checked before this frame, while the old scene and the canvas pointer are
        // still there; the new scene is in place after it.
        engine.step(dt);
        EXPECT_EQ(engine.scene_name(), scene);
    }
}

// ---- shots ---------------------------------------------------------------------------------------

TEST_F(HostageMission, holding_fire_on_each_guard_kills_it_and_the_last_kill_wins_12_s_later) {
    start(2);  // three guards
    cs::Text& left = *canvas->child(3).child(1).get_component<cs::Text>();
    for (int n = 0; n < 3; ++n) {
        cs::SceneObject& g = guard(3, n).object();
        aim_at(g);
        // Fire() only starts the trigger hold, and the guard falls in the physics step that
        // follows. The hold has to end before the next aim_at(), which runs a physics step of its
        // own and would shoot too.
        control->Fire();
        physics_step();
        control->FireUP();
        // A shot guard is switched off, not destroyed, so the reference taken before the shot can
        // still be read.
        EXPECT_FALSE(g.active_self());
        EXPECT_EQ(left.text, std::to_string(2 - n));
        EXPECT_EQ(engine.store().get_int("TotallEnemiesFlag"), n == 2 ? 1 : 0);
    }
    EXPECT_EQ(engine.find_all_with_tag("Enemy").size(), 0u);
    EXPECT_NE(engine.find_path("RagDollMarine"), nullptr);
    // The win is due 12 s after the last kill: the mission still runs at 11.9 s and has ended at
    // 12.1 s. "Condition" 1 stands for a win, and the losing tests expect 2.
    seconds(11.9);
    EXPECT_EQ(engine.scene_name(), "GamePlay");
    seconds(0.2);
    EXPECT_EQ(engine.scene_name(), "GameOver");
    EXPECT_EQ(engine.store().get_int("Condition"), 1);
    EXPECT_EQ(logged("Good Job All enemies are killed"), 1);
}

TEST_F(HostageMission, a_shot_guard_falls_as_a_jointed_body_away_from_the_rifle_where_it_stood) {
    start(0);
    cs::SceneObject& g = guard(1, 0).object();
    aim_at(g);
    // Taken after aim_at(), because that runs a step in which the guard may walk on.
    const cs::Vec3 stood = g.position();
    control->Fire();
    physics_step();
    cs::SceneObject* body = engine.find_path("RagDollMarine");
    ASSERT_NE(body, nullptr);
    expect_near(body->position(), stood);
    seconds(3.0);
    cs::SceneObject& torso = *engine.find_path("RagDollMarine/Torso");
    // Flattened to the horizontal, so the check below measures how far the torso fell back from
    // the rifle and not how far it dropped.
    cs::Vec3 away = stood - rifle->position();
    away.y = 0;
    // Down on the deck, fallen back from the shot, its limbs still on it.
    EXPECT_LT(torso.position().y - stood.y, 0.5f);
    EXPECT_GT(glm::dot(torso.position() - stood, glm::normalize(away)), 0.3f);
    for (const char* limb : {"Head", "ArmL", "ArmR", "LegL", "LegR"})
        EXPECT_LT(glm::length(engine.find_path(std::string("RagDollMarine/") + limb)->position() - torso.position()),
                  1.0f)
            << limb;
}

TEST_F(HostageMission, shooting_the_hostage_shows_the_notice_and_loses_2_5_s_later) {
    start(0);
    Hostage& h = hostage(1);
    aim_at(h.object());
    control->Fire();
    physics_step();
    EXPECT_TRUE(hud(5).active_self());
    EXPECT_EQ(h.deadCounter, 1);
    EXPECT_TRUE(aim->onceTemp);
    // The hostage's component is switched off as soon as it is hit, 2.5 s before the scene
    // changes.
    EXPECT_FALSE(h.enabled());
    seconds(2.4);
    EXPECT_EQ(engine.scene_name(), "GamePlay");
    EXPECT_EQ(logged("You kill the Hostage GAME OVER"), 1);
    seconds(0.2);
    EXPECT_EQ(engine.scene_name(), "GameOver");
    EXPECT_EQ(engine.store().get_int("Condition"), 2);
}

// The aim moved off a guard, onto a wall or into the open sky: the guard under the aim is gone
// from the key, the field and the scope's mark alike (a sky kept the last name before).
TEST_F(HostageMission, the_aim_ray_off_a_guard_clears_the_guard_under_it) {
    const struct {
        const char* what;
        // Added to the rifle's own position, so it is a direction and not a world point. The small
        // z keeps it off the vertical, where a look direction gives no heading.
        cs::Vec3 look;
    } cases[] = {
        {"down at its own roof", {0, -1, 0.2f}},
        {"up into the sky", {0, 1, 0.2f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(0);
        engine.call(*body, "AimingOn");  // the scope up: its mark at work
        cs::SceneObject& mark = *engine.find_path("Canvas/ScopeView/OnTarget");
        // Lights the key, the field and the mark first, so that finding them clear after the turn
        // shows a real change.
        aim_at(guard(1, 0).object());
        EXPECT_EQ(engine.store().get_string("CurrentEnemy"), "Guard0");
        EXPECT_TRUE(mark.child(0).active_self()) << "the mark's brackets on the guard";
        rifle->look_at(rifle->position() + c.look);
        physics_step();
        EXPECT_EQ(engine.store().get_string("CurrentEnemy"), "");
        EXPECT_FALSE(aim->currentEnemy);
        EXPECT_FALSE(aim->under_aim);
        EXPECT_FALSE(mark.child(0).active_self());
    }
}

// The scope's mark shows what the shot's own ray met in the last physics step, never a ray of
// its own: a frame without a physics step, the aim just turned onto a guard, leaves the mark
// dark, as a shot would still have met nothing; the next step lights both. (The mark used to
// cast in the frame and light on a guard that "CurrentEnemy" and the shot had not yet met.)
TEST_F(HostageMission, the_scope_mark_lights_with_the_shots_ray_and_not_before) {
    start(0);
    engine.call(*body, "AimingOn");
    cs::SceneObject& g = guard(1, 0).object();
    cs::SceneObject& lock = engine.find_path("Canvas/ScopeView/OnTarget")->child(0);
    rifle->look_at(rifle->position() + cs::Vec3(0, -1, 0.2f));  // at its own roof
    physics_step();
    ASSERT_FALSE(lock.active_self());
    // Aims at the same height as aim_at(), which cannot be used here because it would run the
    // physics step this test holds back.
    rifle->look_at(g.position() + cs::Vec3(0, 1.3f, 0));
    engine.step(0.003);  // a short frame: no physics step in it (a step is 0.02 s, 0.0167 s are due)
    EXPECT_EQ(engine.store().get_string("CurrentEnemy"), "");
    EXPECT_FALSE(lock.active_self()) << "the mark ahead of the shot's ray";
    // The time due was 0.0167 s, then 0.0197 s after the short frame, still under 0.02 s. This
    // frame brings it to 0.0357 s, which is enough for one step.
    engine.step(0.016);  // this one holds a physics step
    EXPECT_EQ(engine.store().get_string("CurrentEnemy"), "Guard0");
    EXPECT_TRUE(lock.active_self());
    control->Fire();
    physics_step();
    control->FireUP();
    EXPECT_FALSE(g.active_self());
    EXPECT_FALSE(lock.active_self()) << "no mark on a fallen guard";
}

TEST_F(HostageMission, the_pitch_guard_levels_the_rifle_and_no_roll_survives_a_step) {
    start(-1);  // the fallback row: the scene's rotation, facing world forward
    rifle->set_rotation(cs::quat_from_euler({40.0f, 0.0f, 0.0f}));  // x component 0.34
    physics_step();
    expect_near(rifle->euler_angles(), cs::Vec3(0.0f), 1e-3f);
    // A pitch of 10 degrees is kept, unlike the 40 above, and only the 20 degree roll is taken
    // out.
    rifle->set_rotation(cs::quat_from_euler({10.0f, 30.0f, 20.0f}));
    physics_step();
    EXPECT_NEAR(rifle->euler_angles().z, 0.0f, 1e-3f);
    EXPECT_NEAR(rifle->euler_angles().x, 10.0f, 1e-2f);
}

TEST_F(HostageMission, the_look_controller_turns_the_rifle_and_touches_zero_the_aim_inputs) {
    start(0);
    const float yaw = rifle->euler_angles().y;
    engine.input().set_button("TurnRight", true);
    seconds(0.5);
    engine.input().set_button("TurnRight", false);
    // Level 0 starts at a yaw of 290 degrees, so the turn ends near 310 and the subtraction does
    // not cross 360.
    EXPECT_NEAR(rifle->euler_angles().y - yaw, 20.0f, 1.0f);  // 40 degrees a second at the wide view
    // Plants a value that the touch has to clear; on an empty store the check would pass without
    // the touch doing anything.
    engine.store().set_float("xaxis", 0.5f);
    engine.input().touch_down(1, {300, 300});
    engine.step(dt);
    EXPECT_EQ(engine.store().get_float("xaxis"), 0.0f);
}

// ---- guards, hostage and the alarm --------------------------------------------------------------

TEST_F(HostageMission, a_guards_first_two_fire_moments_shoot_and_only_the_first_kills) {
    start(1);
    EnemyControler& g = guard(2, 0);
    Hostage& h = hostage(2);
    // The flag is set by hand, since the handler is called here without the firing animation
    // running. The first call must leave it on and the second must clear it.
    g.anim->set_bool("Fire", true);
    g.FireMomentEnemy();
    EXPECT_EQ(h.deadCounter, 1);
    EXPECT_TRUE(g.anim->get_bool("Fire"));
    cs::SceneObject& muzzle = *g.muzzlePosition;
    ASSERT_EQ(muzzle.child_count(), 1);
    expect_near(muzzle.child(0).local_position(), cs::Vec3(0.0f));
    EXPECT_NEAR(cs::euler_from_quat(muzzle.child(0).local_rotation()).z, 270.0f, 1e-2f);
    g.FireMomentEnemy();
    EXPECT_FALSE(g.anim->get_bool("Fire"));
    EXPECT_EQ(muzzle.child_count(), 2);
    g.MuzzleDestroy();  // two flashes hanging: neither goes
    engine.step(dt);
    EXPECT_EQ(muzzle.child_count(), 2);
    // A third call must do nothing but clear the flag: the counter stays at 2, and there is no
    // third flash or shot sound.
    g.anim->set_bool("Fire", true);
    g.FireMomentEnemy();
    EXPECT_FALSE(g.anim->get_bool("Fire"));
    EXPECT_EQ(g.firingCounter, 2);
    EXPECT_EQ(played("AK-47 Single Shot2"), 2u);
    // Both shots log the failed mission, but the death sound and deadCounter show that only the
    // first one killed.
    EXPECT_EQ(played("EnemyDeathSound2"), 1u);
    EXPECT_EQ(logged("Mission Fail the hostage is dead"), 2);
    seconds(2.6);
    EXPECT_EQ(engine.scene_name(), "GameOver");
    EXPECT_EQ(engine.store().get_int("Condition"), 2);
}

TEST_F(HostageMission, a_guard_walks_its_waypoint_loop_and_opens_it_again_3_s_after_closing_it) {
    start(0);
    EnemyControler& g = guard(1, 0);
    cs::SceneObject& route = *g.waypoints;
    for (int n = 0; n < 3; ++n) {
        g.object().set_position(route.child(n).position());
        // Two frames at each point give the guard time to notice its arrival. After the third
        // point the loop closes: point 0 is open at once, while points 1 and 2 stay off until the
        // delay has passed.
        engine.step(dt);
        engine.step(dt);
    }
    EXPECT_EQ(g.i, 0);
    EXPECT_TRUE(route.child(0).active_self());
    EXPECT_FALSE(route.child(1).active_self());
    EXPECT_FALSE(route.child(2).active_self());
    // Puts the guard 20 units away from point 0. At about 1.4 units a second it covers little more
    // than 4 in the wait, so no new arrival can switch points off meanwhile.
    g.object().set_position(route.child(0).position() + cs::Vec3(0, 0, 20));
    seconds(3.1);
    EXPECT_TRUE(route.child(1).active_self());
    EXPECT_TRUE(route.child(2).active_self());
}

TEST_F(HostageMission, every_guard_walks_its_loop_lap_after_lap) {
    for (int level = 0; level < 15; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        start(level);
        const auto guards = engine.find_components<EnemyControler>();
        std::vector<int> laps(guards.size(), 0), last(guards.size(), 0);
        // A lap of a loop is about 7.5 units at 1.4 units a second.
        for (double t = 0; t < 25.0; t += dt) {
            engine.step(dt);
            for (std::size_t n = 0; n < guards.size(); ++n) {
                // Counts a lap on the change from another value back to 0, so the frames spent at
                // 0 add nothing and neither does the start. At about 5.4 s a lap, 25 s holds four
                // full laps, and three are asked for.
                if (guards[n]->i == 0 && last[n] != 0) ++laps[n];
                last[n] = guards[n]->i;
            }
        }
        for (std::size_t n = 0; n < guards.size(); ++n) EXPECT_GE(laps[n], 3) << guards[n]->object().name();
    }
}

TEST_F(HostageMission, the_hostage_hides_point_by_point_and_the_last_point_wins) {
    start(0);  // one guard, two hiding points
    Hostage& h = hostage(1);
    cs::SceneObject& points = *h.waypoints;
    ASSERT_EQ(points.child_count(), 2);
    // Each shot sends the hostage on to its next point, where it stops. Reaching the second and
    // last point wins about 2 s later, with the guard still alive.
    fire_moment();
    EXPECT_TRUE(h.anim->get_bool("Run"));
    h.object().set_position(points.child(0).position());
    engine.step(dt);
    engine.step(dt);
    EXPECT_FALSE(h.anim->get_bool("Run"));
    EXPECT_EQ(h.i, 1);
    EXPECT_FALSE(points.child(0).active_self());
    fire_moment();
    h.object().set_position(points.child(1).position());
    engine.step(dt);
    engine.step(dt);
    EXPECT_EQ(logged("Good Job Mission Complete"), 1);
    seconds(2.1);
    EXPECT_EQ(engine.scene_name(), "GameOver");
    EXPECT_EQ(engine.store().get_int("Condition"), 1);
}

TEST_F(HostageMission, a_shot_that_drops_no_guard_alerts_them_and_they_fire_3_s_later) {
    start(1);
    GuardAlarm& alarm = *group(2)->get_component<GuardAlarm>();
    fire_moment();
    // A shot is judged about 1 s after it is fired: nothing has happened at 0.9 s, and the alarm
    // is up at 1.1 s.
    seconds(0.9);
    EXPECT_FALSE(guard(2, 0).alertTrigger);
    seconds(0.2);
    EXPECT_TRUE(alarm.raised);
    EXPECT_TRUE(hud(9).active_self());
    for (int n = 0; n < 2; ++n) EXPECT_TRUE(guard(2, n).alertTrigger);
    hud(2).set_active(true);  // the scope raised again: the alerted guards hide it at once
    engine.step(dt);
    EXPECT_FALSE(hud(0).active_self());
    EXPECT_FALSE(hud(1).active_self());
    EXPECT_FALSE(hud(2).active_self());
    EXPECT_FALSE(guard(2, 0).anim->get_bool("Fire"));
    // The guards were alerted near 1.0 s and this wait ends past 4.1 s, so the 3 s delay before
    // they fire is over.
    seconds(3.0);
    EXPECT_TRUE(guard(2, 0).anim->get_bool("Fire"));
}

TEST_F(HostageMission, shots_that_each_drop_a_guard_raise_no_alarm_however_quick) {
    start(2);  // three guards
    // Two guards fall before the first shot is judged; the third shot misses.
    for (int n = 0; n < 2; ++n) {
        aim_at(guard(3, n).object());
        control->Fire();
        physics_step();
        control->FireUP();
        // control->Fire() drops the guard, and this call gives the alarm the shot to judge. Both
        // kills come before the first judgement at about 1 s, so each shot must be matched with a
        // guard of its own.
        fire_moment();
    }
    seconds(1.5);
    GuardAlarm& alarm = *group(3)->get_component<GuardAlarm>();
    EXPECT_FALSE(alarm.raised);
    EXPECT_FALSE(guard(3, 2).alertTrigger);
    // This shot is fired at nobody, so it raises the alarm after the same 1 s delay. That shows
    // the two earlier shots had not switched the alarm off.
    fire_moment();
    seconds(1.1);
    EXPECT_TRUE(alarm.raised);
    EXPECT_TRUE(guard(3, 2).alertTrigger);
}

}  // namespace
