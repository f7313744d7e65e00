// The engine core on small scenes built in code: frame order, lifecycle, the failure
// convention, time scale, delayed calls and routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Register.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AdServices.h"

namespace {

// Shared by all recorders in the file, so the order of entries shows the order of hooks across
// objects. The fixture clears it before each test, and tests clear it again to drop what their own
// set-up wrote.
std::vector<std::string> journal;

// Writes every hook it sees into the journal, prefixed with its object's name.
class Recorder : public cs::Component {
public:
    cs::Ref<cs::SceneObject> missing;  // never set: using it fails the step
    // These two pointers are not owned, and null leaves the hook without a side effect. They let a
    // test change another object's state from inside a running hook.
    cs::SceneObject* switch_on_at_start = nullptr;
    cs::SceneObject* switch_off_in_frame = nullptr;
    bool fail_in_frame = false;
    // Counted apart from the journal, so clearing the journal does not reset it.
    int frames = 0;

    void note(const std::string& what) { journal.push_back(object().name() + "." + what); }
    void on_create() override { note("create"); }
    void on_enable() override { note("enable"); }
    void on_disable() override { note("disable"); }
    void on_start() override {
        note("start");
        if (switch_on_at_start) switch_on_at_start->set_active(true);
    }
    void on_physics_step() override { note("physics"); }
    void on_root_motion() override { note("root_motion"); }
    void on_frame() override {
        ++frames;
        note("frame");
        if (switch_off_in_frame) switch_off_in_frame->set_active(false);
        if (fail_in_frame) {
            // Going through the empty reference throws, which leaves the hook before the note
            // below is written.
            missing->set_active(false);
            note("after-missing");
        }
    }
    void Ping() { note("ping"); }
    void PingNow() {
        note("ping-now");
        // Queues a call that is due at once while the call stage is still running.
        invoke("Ping", 0.0f);
    }
    void StartSteps() { start_routine(Steps()); }

    // Runs to the first wait as soon as it is started, so step0 is noted inside StartSteps(). The
    // waits count game time: step1 follows half a second after the start and step2 a full second
    // after it.
    cs::Routine Steps() {
        note("step0");
        co_await cs::wait_seconds(0.5f);
        note("step1");
        co_await cs::wait_seconds(0.5f);
        note("step2");
    }
};

// Switches its own object off as it is created, as a button shown only on some hosts does.
class HidesItself : public cs::Component {
public:
    // This runs in the middle of the set_active(true) that creates the component, so the object is
    // off again before that activation has finished.
    void on_create() override { object().set_active(false); }
};

}  // namespace

CS_REGISTER(HidesItself) {}

CS_REGISTER(Recorder) {
    // invoke() finds methods by these registered names. StartSteps is not among them and can only
    // be called directly.
    cls.field("missing", &Recorder::missing).op("Ping", &Recorder::Ping).op("PingNow", &Recorder::PingNow);
}

namespace {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }

    // The object is active when it gets its component, so the create and enable entries are
    // written here, before any frame is stepped.
    Recorder& make(const std::string& name, cs::SceneObject* parent = nullptr) {
        return engine.create_object(name, parent).add_component<Recorder>();
    }
    // At the default step 30 frames make half a second, so tests go a frame past a due time or
    // stop one short to stay clear of rounding.
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine.step(dt);
    }
    // Matches whole entries, so "A.ping" does not count "A.ping-now".
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }
    bool logged_containing(const std::string& text) {
        for (auto i = engine.log().first_index(); i < engine.log().next_index(); ++i)
            if (engine.log().line(i).find(text) != std::string::npos) return true;
        return false;
    }

    cs::Engine engine;
};

TEST_F(EngineTest, frame_runs_its_stages_in_the_documented_order) {
    Recorder& a = make("A");
    // Without an animator that applies root motion the on_root_motion hook is not called, and the
    // last stage would be absent from the journal.
    a.object().add_component<cs::Animator>().apply_root_motion = true;
    a.invoke("Ping", 0.02f);
    a.StartSteps();
    journal.clear();
    engine.step(0.02);  // one physics step; the call is due; the routine waits on
    EXPECT_EQ(journal, (std::vector<std::string>{"A.start", "A.physics", "A.frame", "A.ping", "A.root_motion"}));
    // 0.02 s have passed, so 0.48 s more puts the call at 0.5 s, the moment the routine's first
    // wait ends. Both falling in one frame shows that calls run before routines.
    a.invoke("Ping", 0.48f);  // due with the routine's second step
    journal.clear();
    frames(24, 0.02);  // to 0.5 s: the call, then the routine's step, after the frame hook, then animation
    ASSERT_GE(journal.size(), 5u);
    // The 23 frames before the last one also write entries, so only the final five are compared.
    EXPECT_EQ(std::vector<std::string>(journal.end() - 5, journal.end()),
              (std::vector<std::string>{"A.physics", "A.frame", "A.ping", "A.step1", "A.root_motion"}));
}

// The hooks come from lists kept as components are switched on and off, in the order their
// objects joined the world, those kept across loads last.
TEST_F(EngineTest, frame_hooks_keep_the_order_objects_joined_in_whatever_switches_them) {
    Recorder& a = make("A");
    Recorder& b = make("B");
    Recorder& c = make("C");
    // A was made first but is kept across loads, which moves it behind B and C in the expected
    // order.
    engine.keep_across_loads(a.object());
    frames(1);
    // B goes off through its object with a frame in between, and C through its component with
    // none. Neither way may send it to the back of the list.
    b.object().set_active(false);
    frames(1);
    b.object().set_active(true);
    c.set_enabled(false);
    c.set_enabled(true);
    journal.clear();
    // A step of zero length still runs the frame hooks but no physics step, which keeps the
    // expected journal short.
    engine.step(0.0);
    EXPECT_EQ(journal, (std::vector<std::string>{"B.frame", "C.frame", "A.frame"}));
    b.switch_off_in_frame = &c.object();
    journal.clear();
    engine.step(0.0);
    EXPECT_EQ(journal, (std::vector<std::string>{"B.frame", "C.disable", "A.frame"}))
        << "one switched off by an earlier hook of the same frame is not called";
}

TEST_F(EngineTest, a_call_made_while_calls_run_waits_for_the_next_frame) {
    Recorder& a = make("A");
    // PingNow queues Ping with no delay. If the running stage took in such calls, one that kept
    // queueing itself would never let the frame end.
    a.invoke("PingNow", 0.0f);
    frames(1);
    EXPECT_EQ(count("A.ping-now"), 1);
    EXPECT_EQ(count("A.ping"), 0) << "a call due at once still waits for the next call stage";
    frames(1);
    EXPECT_EQ(count("A.ping"), 1);
}

TEST_F(EngineTest, starts_switched_on_by_starts_run_before_the_first_physics_step) {
    // B and C are hidden before they get their components, so that they were never queued to start.
    auto hidden = [&](const char* name) -> Recorder& {
        cs::SceneObject& o = engine.create_object(name);
        o.set_active(false);
        return o.add_component<Recorder>();
    };
    Recorder& a = make("A");
    Recorder& b = hidden("B");
    Recorder& c = hidden("C");
    // A's start switches on B, whose start switches on C, so the start stage has to go on until no
    // new starts turn up.
    a.switch_on_at_start = &b.object();
    b.switch_on_at_start = &c.object();
    journal.clear();
    engine.step(0.02);
    const auto first_physics = std::find(journal.begin(), journal.end(), "A.physics");
    // A start that never ran gives end(), which is not before the physics entry, so a missing
    // start fails here as well.
    for (const char* start : {"B.start", "C.start"})
        EXPECT_LT(std::find(journal.begin(), journal.end(), start), first_physics) << start;
    EXPECT_EQ(count("C.physics"), 1) << "a chain of starts is done within the frame's first stage";
}

TEST_F(EngineTest, a_long_frame_runs_its_physics_steps_up_to_a_cap_and_drops_the_rest) {
    make("A");
    // Gets the start hook out of the way without adding any time to the physics clock.
    frames(1, 0.0);
    struct Case {
        double frame;
        int steps;
    };
    // Steps are 0.02 s long, so 0.5 s gives 25. A 5 s frame would need 250 but stops at 50, and
    // the 0.02 s frame after it runs just one, which shows that the other 200 were dropped and not
    // carried over.
    for (const Case& c : {Case{0.5, 25}, Case{5.0, 50}, Case{0.02, 1}}) {
        journal.clear();
        engine.step(c.frame);
        EXPECT_EQ(count("A.physics"), c.steps) << "a frame of " << c.frame << " s";
    }
}

TEST_F(EngineTest, lifecycle_of_an_object_switched_on_later) {
    cs::SceneObject& hidden = engine.create_object("Hidden");
    hidden.set_active(false);
    hidden.add_component<Recorder>();
    frames(2);
    EXPECT_TRUE(journal.empty()) << "nothing runs for an object never active";
    hidden.set_active(true);
    // Creating and enabling happen inside set_active() itself, while the start hook waits for the
    // next frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"Hidden.create", "Hidden.enable"}));
    frames(1);
    EXPECT_EQ(count("Hidden.start"), 1);
    EXPECT_EQ(count("Hidden.frame"), 1);
    // Off and on again with no frame between still gives a disable and a second enable, but create
    // and start happen once in a component's life. The counts below cover the whole test, as the
    // journal is not cleared.
    hidden.set_active(false);
    hidden.set_active(true);
    frames(1);
    EXPECT_EQ(count("Hidden.create"), 1);
    EXPECT_EQ(count("Hidden.start"), 1);
    EXPECT_EQ(count("Hidden.disable"), 1);
    EXPECT_EQ(count("Hidden.enable"), 2);
}

TEST_F(EngineTest, an_object_that_switches_itself_off_as_it_is_created_keeps_its_children_off) {
    cs::SceneObject& button = engine.create_object("Button");
    button.set_active(false);
    button.add_component<HidesItself>();
    // Made under a parent that is off, so the label is neither created nor enabled yet.
    make("Label", &button);
    // The button's own component switches it off during this call, so its state has to be looked
    // at again before the children are switched on.
    button.set_active(true);
    EXPECT_FALSE(button.active_in_hierarchy());
    EXPECT_EQ(count("Label.enable"), 0) << "a child under an object that is off again is not switched on";
    frames(1);
    EXPECT_EQ(count("Label.frame"), 0);
    engine.destroy(button);  // nothing of the child is left registered to be freed while enabled
    frames(1);
    // A disable without an earlier enable would break the pairing that components rely on.
    EXPECT_EQ(count("Label.disable"), 0);
}

TEST_F(EngineTest, a_missing_reference_stops_only_that_step) {
    // Broken is made before Healthy, so its hook fails first in each frame and Healthy's count
    // shows that the frame went on.
    Recorder& broken = make("Broken");
    broken.fail_in_frame = true;
    make("Healthy");
    frames(2);
    EXPECT_EQ(count("Broken.frame"), 2) << "the next frame starts afresh";
    EXPECT_EQ(count("Broken.after-missing"), 0) << "the rest of the step does not run";
    EXPECT_EQ(count("Healthy.frame"), 2) << "other components go on";
    // The log line names the component type, the hook and the object, which is enough to find the
    // failing step in a scene.
    EXPECT_TRUE(logged_containing("[Recorder.on_frame on Broken] empty reference to SceneObject"));
}

TEST_F(EngineTest, time_scale_zero_freezes_calls_and_routines_but_not_frame_hooks) {
    Recorder& a = make("A");
    frames(1);
    a.invoke("Ping", 0.5f);
    a.StartSteps();
    engine.time().time_scale = 0.0f;
    frames(120);
    EXPECT_EQ(count("A.ping"), 0);
    EXPECT_EQ(count("A.step1"), 0);
    EXPECT_EQ(count("A.physics"), 0);
    // One frame before the freeze and 120 during it.
    EXPECT_EQ(a.frames, 121);
    engine.time().time_scale = 1.0f;
    // 31 frames are about 0.517 s of game time, just past the half second that both the call and
    // the routine wait for. The time spent frozen counted for neither.
    frames(31);
    EXPECT_EQ(count("A.ping"), 1);
    EXPECT_EQ(count("A.step1"), 1);
}

TEST_F(EngineTest, delayed_calls_outlive_deactivation_but_not_destruction) {
    Recorder& hidden = make("Hidden");
    Recorder& doomed = make("Doomed");
    frames(1);
    hidden.invoke("Ping", 0.1f);
    doomed.invoke_repeating("Ping", 0.1f, 0.1f);
    hidden.object().set_active(false);
    // Seven frames are about 0.117 s: past the first due time of 0.1 s but short of 0.2 s, so the
    // repeating call has run once.
    frames(7);
    EXPECT_EQ(count("Hidden.ping"), 1) << "a hidden object's pending call still runs";
    EXPECT_EQ(count("Doomed.ping"), 1);
    engine.destroy(doomed.object());
    // Half a second is long enough for several more repeats, had the call survived.
    frames(30);
    EXPECT_EQ(count("Doomed.ping"), 1) << "destroying the component cancels its calls";
}

TEST_F(EngineTest, unknown_operation_names_log_and_do_nothing) {
    Recorder& a = make("A");
    a.invoke("NoSuchThing", 0.0f);
    frames(2);
    EXPECT_TRUE(logged_containing("Recorder has no operation \"NoSuchThing\""));
}

TEST_F(EngineTest, routines_end_with_their_object_switched_off) {
    Recorder& a = make("A");
    frames(1);
    a.StartSteps();
    EXPECT_EQ(count("A.step0"), 1) << "the first steps run at once";
    a.set_enabled(false);
    // 31 frames pass the first wait at 0.5 s, so step1 still comes from a disabled component.
    frames(31);
    EXPECT_EQ(count("A.step1"), 1) << "disabling the component alone does not end it";
    // Switching the object off drops the routine for good, and switching it on again does not
    // resume it. The 60 frames that follow are longer than the rest of its wait.
    a.object().set_active(false);
    a.object().set_active(true);
    frames(60);
    EXPECT_EQ(count("A.step2"), 0);
}

TEST_F(EngineTest, references_empty_at_the_end_of_the_frame_of_destruction) {
    Recorder& a = make("A");
    cs::Ref<cs::SceneObject> ref = a.object().ref();
    cs::Ref<Recorder> component = a.ref_to<Recorder>();
    engine.destroy(a.object(), 0.5f);
    // 29 frames are about 0.483 s, short of the 0.5 s delay; two more make about 0.517 s, and both
    // references are empty by then.
    frames(29);
    EXPECT_TRUE(ref);
    frames(2);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(component);
    EXPECT_THROW(ref->name(), cs::PlatformError);
}

TEST_F(EngineTest, find_by_name_tag_and_type_sees_active_objects_only) {
    cs::SceneObject& parent = engine.create_object("Parent");
    Recorder& child = make("Child", &parent);
    child.object().set_tag("Enemy");
    EXPECT_EQ(engine.find("Child"), &child.object());
    EXPECT_EQ(engine.find("Parent/Child"), &child.object());
    EXPECT_EQ(engine.find_with_tag("Enemy"), &child.object());
    EXPECT_EQ(engine.find_component<Recorder>(), &child);
    // Switching off the parent alone hides the child from lookups by name, tag and type, though
    // the child's own switch was not touched.
    parent.set_active(false);
    EXPECT_EQ(engine.find("Child"), nullptr);
    EXPECT_EQ(engine.find_with_tag("Enemy"), nullptr);
    EXPECT_EQ(engine.find_component<Recorder>(), nullptr);
    // find_path() reaches what find() leaves out, so it is the lookup to use for an object that is
    // about to be switched on.
    EXPECT_EQ(engine.find_path("Parent/Child"), &child.object()) << "paths reach hidden objects";
}

// Tag lookups come from an index that objects keep as they join, leave and change tag.
TEST_F(EngineTest, tag_lookups_follow_objects_in_and_out_of_the_world) {
    cs::SceneObject& a = engine.create_object("A");
    cs::SceneObject& b = engine.create_object("B");
    a.set_tag("Enemy");
    b.set_tag("Enemy");
    EXPECT_EQ(engine.find_all_with_tag("Enemy"), (std::vector<cs::SceneObject*>{&a, &b}));
    a.set_tag("Friend");
    EXPECT_EQ(engine.find_all_with_tag("Enemy"), (std::vector<cs::SceneObject*>{&b}));
    EXPECT_EQ(engine.find_with_tag("Friend"), &a);
    engine.destroy(b);
    // No frame has run since the destroy, so the index has to drop the object in the call itself
    // and not at the end of the frame.
    EXPECT_TRUE(engine.find_all_with_tag("Enemy").empty()) << "a destroyed object is gone at once";
    frames(1);
    EXPECT_TRUE(engine.find_all_with_tag("Enemy").empty());
    // B is gone and A is tagged "Friend", so nothing carries the default tag until C is made.
    EXPECT_EQ(engine.find_all_with_tag("Untagged").size(), 0u);
    engine.create_object("C");
    EXPECT_EQ(engine.find_all_with_tag("Untagged").size(), 1u) << "the default tag is walked for";
}

// Lookups by type are remembered per object; adding or removing a component, or asking for a
// base class, a type it lacks, or more types than are remembered, must still answer right.
TEST_F(EngineTest, component_lookups_follow_components_added_and_removed) {
    cs::SceneObject& o = engine.create_object("O");
    // Asked before the component exists, so that a remembered miss would show up as a wrong answer
    // after the add.
    EXPECT_EQ(o.get_component<Recorder>(), nullptr);
    Recorder& first = o.add_component<Recorder>();
    EXPECT_EQ(o.get_component<Recorder>(), &first) << "a miss is not kept past a new component";
    EXPECT_EQ(o.get_component<cs::Component>(), &first) << "a base class finds the first that is one";
    auto& animator = o.add_component<cs::Animator>();
    EXPECT_EQ(o.get_component<cs::Component>(), &first);
    // With one type more than can be remembered, entries are pushed out as the round goes on, and
    // the second round has to find them afresh with the same answers.
    for (int round = 0; round < 2; ++round) {  // five types through four remembered lookups
        EXPECT_EQ(o.get_component<Recorder>(), &first);
        EXPECT_EQ(o.get_component<cs::Animator>(), &animator);
        EXPECT_EQ(o.get_component<cs::Camera>(), nullptr);
        EXPECT_EQ(o.get_component<cs::Component>(), &first);
        EXPECT_EQ(o.get_component<cs::Light>(), nullptr);
    }
    cs::Ref<Recorder> ref = o.component_ref<Recorder>();
    EXPECT_EQ(ref.get(), &first);
    engine.destroy(first);
    frames(1);
    EXPECT_FALSE(ref) << "the reference follows the component, not the lookup";
    EXPECT_EQ(o.get_component<Recorder>(), nullptr);
    // With the recorder gone, the animator is the first component left that matches the base
    // class. A remembered answer would still point at the removed one.
    EXPECT_EQ(o.get_component<cs::Component>(), &animator);
    EXPECT_FALSE(o.component_ref<Recorder>());
}

TEST_F(EngineTest, world_transform_follows_the_parent) {
    cs::SceneObject& parent = engine.create_object("Parent");
    cs::SceneObject& child = engine.create_object("Child", &parent);
    parent.set_position({10, 0, 0});
    // A quarter turn about y takes the child's local +z to world +x, so its place is 10 + 1 = 11
    // on x and 0 on z.
    parent.set_rotation(cs::quat_from_euler({0, 90, 0}));
    child.set_local_position({0, 0, 1});
    const cs::Vec3 p = child.position();
    EXPECT_NEAR(p.x, 11.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    // The target is in world space, five units toward -z from the child, so the parent's turn must
    // be taken out of the child's local rotation.
    child.look_at({11, 0, -5});
    EXPECT_NEAR(child.forward().z, -1.0f, 1e-5f);
    EXPECT_NEAR(child.up().y, 1.0f, 1e-5f) << "world up kept up";
}

TEST(Math, euler_angles_turn_z_then_x_then_y) {
    const cs::Quat q = cs::quat_from_euler({90, 90, 0});
    // Turning about y first would take forward to +x, where the x turn leaves it, and f.y would be
    // 0 instead of -1.
    const cs::Vec3 f = q * cs::world_forward;  // x turns forward down, then y turns it about up
    EXPECT_NEAR(f.y, -1.0f, 1e-5f);
    const cs::Vec3 r = q * cs::world_right;
    EXPECT_NEAR(r.z, -1.0f, 1e-5f);
    // Angles have to come back in the range 0 to 360: returning -10 for 350 is the same turn but
    // would fail the comparison. The x angles stay away from 90, where y and z can no longer be
    // told apart.
    for (const cs::Vec3 e : {cs::Vec3{10, 20, 30}, cs::Vec3{350, 45, 0}, cs::Vec3{0, 270, 15}}) {
        const cs::Vec3 back = cs::euler_from_quat(cs::quat_from_euler(e));
        EXPECT_NEAR(glm::length(back - e), 0.0f, 1e-3f) << e.x << " " << e.y << " " << e.z;
    }
}

}  // namespace

namespace {

TEST_F(EngineTest, a_full_screen_ad_holds_the_game_while_the_ad_services_count_on) {
    Recorder& a = make("A");
    // Due at 1.6 s of game time. The 91 frames up to the ad's opening take about 1.52 s, so the
    // call is still pending when the game is held.
    a.invoke("Ping", 1.6f);
    auto ad = engine.ads().network().create_interstitial("unit");
    ad->load({});
    frames(90);  // loaded after a second
    ASSERT_TRUE(ad->is_loaded());
    ad->show();
    frames(1);  // it opens at this frame's ad stage
    ASSERT_NE(engine.ads().showing(), nullptr);
    journal.clear();
    // Taken once the ad is open, to show that the game's clock stands completely still behind it.
    const double game_time = engine.time().game_time;
    frames(120);  // headless runs close it after 3 s; two of them pass behind it
    EXPECT_EQ(count("A.frame"), 0);
    EXPECT_EQ(count("A.ping"), 0);
    EXPECT_DOUBLE_EQ(engine.time().game_time, game_time);
    // About 60 of these frames use up the rest of the ad's 3 s. The last ten or so bring the game
    // from about 1.52 s past 1.6 s, so the call runs once.
    frames(70);
    EXPECT_EQ(engine.ads().showing(), nullptr) << "the ad services' own clock closed it";
    EXPECT_GT(count("A.frame"), 0);
    EXPECT_EQ(count("A.ping"), 1) << "the call fell due on the game's clock, after the ad";
}

}  // namespace
