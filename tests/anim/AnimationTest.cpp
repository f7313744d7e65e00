// Clips, controllers, the animation stage, the clip player, upward messages and resources, on
// small figures built in code over clip and controller files written for each test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Messages.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Resources.h"

namespace {

namespace fs = std::filesystem;

// Shared by all listeners and written in the order the calls arrive. `SetUp` empties it for each
// test, and a test with several phases empties it again in between.
std::vector<std::string> heard;

// Receives clip events and messages; moves its object on root motion by frame time × "Speed".
class AnimListener : public cs::Component {
public:
    // The frame number shows when an event fired: `Figure.Hit@2` is a call during the second
    // frame. `Count` writes its argument instead, which shows the order of several events.
    void Hit() { heard.push_back(object().name() + ".Hit@" + std::to_string(engine().frame_count())); }
    void Count(int n) { heard.push_back(object().name() + ".Count" + std::to_string(n)); }
    // The speed is read back from the animator's parameter, which the walk clip's curve writes:
    // with Speed 2, a frame of 1/60 s moves the object 1/30 along its forward axis. "root" carries
    // no object name, so it is counted over all figures together.
    void on_root_motion() override {
        auto& animator = require_component<cs::Animator>();
        object().translate(object().forward() * engine().time().frame_delta * animator.get_float("Speed"));
        heard.push_back("root");
    }
};

}  // namespace

// Clip events and messages find the methods by these names. The argument is checked when a clip is
// read: one that calls `Count` without an int is refused, as the fault table further down shows.
CS_REGISTER(AnimListener) { cls.op("Hit", &AnimListener::Hit).op("Count", &AnimListener::Count); }

namespace {

// `SetUp` writes a small asset directory, and the engine is built on the first call of `engine()`.
// A test can thus replace files before it first uses the engine, or call `engine_.reset()` so that
// the next call builds a new one over changed files.
class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        heard.clear();
        // `mkdtemp` fills in the X's in place, so this has to be a writable array.
        char pattern[] = "/tmp/citystrike-anim-XXXXXX";
        dir = mkdtemp(pattern);
        // Both scene names share one empty scene file; in most tests the figures come from code.
        write("campaigns/test.json", R"({"scenes": [{"name": "A", "file": "a"}, {"name": "B", "file": "a"}]})");
        write("scenes/a.json", R"({"objects": []})");
        // Arm moves from x 0 to 10 over a second; Leg stands at x 5.
        write("clips/swing.json", R"({"length": 1, "loop": true,
            "tracks": {"Arm": {"position": [[0, [0, 0, 0]], [1, [10, 0, 0]]],
                               "rotation": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}}})");
        // One key a track: the arm is held at 0 and the leg at 5. No other clip here has a Leg
        // track.
        write("clips/rest.json", R"({"length": 1, "tracks": {"Arm": {"position": [[0, [0, 0, 0]]]},
                                                               "Leg": {"position": [[0, [5, 0, 0]]]}}})");
        // Half a second long and not looping, so a time counted in clip lengths differs from
        // seconds here, unlike in the one-second clips.
        write("clips/fall.json",
              R"({"length": 0.5, "tracks": {"Arm": {"scale": [[0, [1, 1, 1]], [0.5, [1, 0.2, 1]]]}}})");
        // No tracks, so it poses nothing: its curve holds the float parameter Speed at 2, and the
        // root-motion listener turns that into movement.
        write("clips/walk.json", R"({"length": 1, "loop": true, "curves": {"Speed": [[0, 2], [1, 2]]}})");
        // Rest is left by a trigger or a bool, Swing goes back by itself after two loops
        // (`exit_time` counts clip lengths), and Death leads to Fall from any state. The tests
        // count on these numbers: the fade of 0.5 into Swing is two frames of 0.25.
        write("controllers/figure.json", R"({
            "parameters": {"Fire": "trigger", "Death": "bool", "Walk": "bool", "Speed": "float"},
            "states": {"Rest": {"clip": "rest"}, "Swing": {"clip": "swing"}, "Fall": {"clip": "fall"},
                       "Walk": {"clip": "walk"}},
            "default": "Rest",
            "transitions": [
              {"from": "Rest", "to": "Swing", "when": ["Fire"], "fade": 0.5},
              {"from": "Swing", "to": "Rest", "exit_time": 2},
              {"from": "Rest", "to": "Walk", "when": ["Walk"]},
              {"from": "any", "to": "Fall", "when": ["Death"], "fade": 0.1}]})");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Opening the stream truncates the file, so writing a name again replaces its text. The
    // temporary stream closes at the end of the statement, so the text is complete before an
    // engine reads it.
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories(fs::path(dir + "/" + rel).parent_path());
        std::ofstream(dir + "/" + rel) << text;
    }
    cs::Engine& engine() {
        if (!engine_) {
            cs::EngineOptions o;
            o.asset_dir = dir;
            o.campaign = "test";
            engine_ = std::make_unique<cs::Engine>(o);
        }
        return *engine_;
    }
    // A figure with the children Arm and Leg, its animator playing `controller`.
    cs::Animator& figure(const std::string& controller = "figure", bool root_motion = false, bool listener = true) {
        // Another call adds another object named Figure, so a test with two has to rename one or
        // keep to the returned references: `arm()` looks up by path.
        cs::SceneObject& f = engine().create_object("Figure");
        engine().create_object("Arm", &f);
        engine().create_object("Leg", &f);
        if (listener) f.add_component<AnimListener>();
        auto& a = f.add_component<cs::Animator>();
        a.controller.spec = engine().assets().controller(controller);
        a.apply_root_motion = root_motion;
        return a;
    }
    // A figure has to exist already, or there is nothing to dereference.
    cs::SceneObject& arm() { return *engine().find_path("Figure/Arm"); }
    void frames(int n, double dt) {
        for (int i = 0; i < n; ++i) engine().step(dt);
    }
    // Looks for a part of a line, so a message can be checked without whatever stands around it.
    // `next_index()` is one past the newest line.
    bool logged(const std::string& text) {
        auto& log = engine().log();
        for (auto i = log.first_index(); i < log.next_index(); ++i)
            if (log.line(i).find(text) != std::string::npos) return true;
        return false;
    }

    std::string dir;
    std::unique_ptr<cs::Engine> engine_;
};

TEST_F(AnimationTest, clips_sample_between_keys_and_hold_outside_them) {
    auto swing = engine().assets().clip("swing");
    // The indices rely on the order of the tracks: position before rotation here, Arm before Leg
    // in the rest clip.
    const auto& position = swing->tracks[0];
    const auto& rotation = swing->tracks[1];
    EXPECT_NEAR(swing->sample_vector(position, 0.25f).x, 2.5f, 1e-4);
    // At the very end the sample is the last key's 10, not the first key's 0, although the clip
    // loops: sampling does not wrap the time.
    EXPECT_NEAR(swing->sample_vector(position, 1.0f).x, 10.0f, 1e-4);
    EXPECT_NEAR(cs::euler_from_quat(swing->sample_rotation(rotation, 0.5f)).y, 45.0f, 1e-3) << "slerped";
    auto rest = engine().assets().clip("rest");
    EXPECT_EQ(rest->sample_vector(rest->tracks[1], 0.7f), cs::Vec3(5, 0, 0)) << "one key holds";
}

TEST_F(AnimationTest, the_stage_writes_poses_loops_and_blends_a_cross_fade) {
    cs::Animator& a = figure();
    frames(1, 0.25);
    EXPECT_EQ(a.state(), "Rest");
    EXPECT_EQ(engine().find_path("Figure/Leg")->local_position(), cs::Vec3(5, 0, 0));
    a.set_trigger("Fire");
    frames(1, 0.25);  // enters Swing (arm at 2.5), half of its fade from Rest (arm at 0) done
    EXPECT_EQ(a.state(), "Swing");
    EXPECT_NEAR(arm().local_position().x, 2.5f * 0.5f, 1e-4);
    frames(1, 0.25);  // fade over: the swing alone
    EXPECT_NEAR(arm().local_position().x, 5.0f, 1e-4);
    frames(3, 0.25);  // 1.25 s into a looping second-long clip
    EXPECT_NEAR(arm().local_position().x, 2.5f, 1e-4) << "looped";
    // Counted in clip lengths and not wrapped: five frames of 0.25 in Swing make 1.25, while the
    // pose is taken at 0.25.
    EXPECT_NEAR(a.state_time(), 1.25f, 1e-4);
    frames(4, 0.25);  // the exit time of two loops reached
    EXPECT_EQ(a.state(), "Rest");
}

TEST_F(AnimationTest, events_fire_once_per_pass_at_frame_boundaries) {
    struct Case {
        const char* name;
        const char* clip;
        double dt;
        int frames;
        std::vector<std::string> heard;
    };
    // A frame fires the events in the span it covers, end included and start excluded, except that
    // the entry frame also takes time 0. With frames of 0.25 an event at 0.5 thus fires in frame 2
    // and not again in frame 3. When a loop ends exactly with a frame, its end event and the next
    // loop's event at 0 come in that same frame: four frames of a half-second loop give 0, 5, 0,
    // 5, 0. A loop of 0.1 passes 0.05, 0.15 and 0.25 in one frame, hence three calls.
    const Case cases[] = {
        {"exactly at a frame's end",
         R"({"length": 1, "events": [{"time": 0.5, "call": "Hit"}]})",
         0.25,
         3,
         {"Figure.Hit@2"}},
        {"two in one frame, in time order",
         R"({"length": 1, "events": [{"time": 0.2, "call": "Count", "argument": 2}, {"time": 0.1, "call": "Count", "argument": 1}]})",
         0.25,
         2,
         {"Figure.Count1", "Figure.Count2"}},
        {"at time 0, on entry only",
         R"({"length": 1, "events": [{"time": 0, "call": "Hit"}]})",
         0.25,
         8,
         {"Figure.Hit@1"}},
        {"at 0 and at the end of a loop, every loop",
         R"({"length": 0.5, "loop": true, "events": [{"time": 0, "call": "Count", "argument": 0}, {"time": 0.5, "call": "Count", "argument": 5}]})",
         0.25,
         4,
         {"Figure.Count0", "Figure.Count5", "Figure.Count0", "Figure.Count5", "Figure.Count0"}},
        {"a looping clip shorter than a frame",
         R"({"length": 0.1, "loop": true, "events": [{"time": 0.05, "call": "Count", "argument": 7}]})",
         0.25,
         1,
         {"Figure.Count7", "Figure.Count7", "Figure.Count7"}},
        {"a clip shorter than a frame that does not loop",
         R"({"length": 0.1, "events": [{"time": 0.05, "call": "Hit"}]})",
         0.25,
         3,
         {"Figure.Hit@1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        // A new engine starts its frame count again, so `@2` means this case's second frame, and
        // it reads the files written below.
        engine_.reset();
        write("clips/case.json", c.clip);
        // No `default` is named; the single state is entered all the same.
        write("controllers/case.json", R"({"parameters": {}, "states": {"Only": {"clip": "case"}}})");
        figure("case");
        frames(c.frames, c.dt);
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(AnimationTest, a_cross_fade_fires_the_entered_clips_events_only) {
    // Both clips are replaced before the engine exists. Rest stands at 0.2 when the trigger is
    // set, short of its event at 0.3; the two frames after it would carry it to 0.6, with the fade
    // of 0.5 still running at 0.4. Swing passes its 0.1 in the first of them.
    write("clips/rest.json",
          R"({"length": 1, "loop": true, "events": [{"time": 0.3, "call": "Count", "argument": 1}]})");
    write("clips/swing.json", R"({"length": 1, "events": [{"time": 0.1, "call": "Count", "argument": 2}]})");
    cs::Animator& a = figure();
    frames(1, 0.2);
    a.set_trigger("Fire");
    frames(2, 0.2);  // fading out of Rest past its 0.3: silent
    EXPECT_EQ(heard, (std::vector<std::string>{"Figure.Count2"}));
}

TEST_F(AnimationTest, a_trigger_is_consumed_by_the_transition_it_fires) {
    cs::Animator& a = figure();
    frames(1, 0.1);
    a.set_trigger("Fire");
    frames(1, 0.1);
    EXPECT_EQ(a.state(), "Swing");
    EXPECT_FALSE(a.get_bool("Fire")) << "consumed";
    // 2.5 s pass, more than Swing's two loops. A trigger left set would take Rest straight back to
    // Swing, so ending in Rest shows that it was cleared.
    frames(25, 0.1);  // two loops: back to Rest, and the trigger does not fire again
    EXPECT_EQ(a.state(), "Rest");
    a.set_trigger("Fire");
    a.set_bool("Death", true);
    // Both Rest to Swing and any to Fall could be taken now. Fall wins although the controller
    // lists it last.
    frames(1, 0.1);
    EXPECT_EQ(a.state(), "Fall") << "from any state first";
    EXPECT_TRUE(a.get_bool("Fire")) << "a trigger no transition took stays set";
}

TEST_F(AnimationTest, a_held_death_plays_its_fall_once_and_keeps_the_body_down) {
    cs::Animator& a = figure();
    // The bool stays true, so the condition for entering Fall is still met while Fall plays;
    // taking it again would restart the clip. State time stops at the end of a clip that does not
    // loop: 2 s in a clip of 0.5 read 1.0, not 4.
    a.set_bool("Death", true);
    frames(20, 0.1);
    EXPECT_EQ(a.state(), "Fall");
    EXPECT_FLOAT_EQ(a.state_time(), 1.0f) << "played to its end, not restarted every frame";
    EXPECT_NEAR(arm().local_scale().y, 0.2f, 1e-4);
}

TEST_F(AnimationTest, root_motion_moves_by_a_float_that_the_walk_clip_drives) {
    cs::Animator& a = figure("figure", true);
    a.set_bool("Walk", true);
    frames(60, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(a.get_float("Speed"), 2.0f);
    // Sixty frames less the first make 59 steps of 2/60, about 1.967.
    EXPECT_NEAR(a.object().position().z, 2.0f - 2.0f / 60.0f, 1e-3) << "the first frame still rests";
    // Walks beside the first figure, without root motion. The first goes on moving and adds one
    // "root" a frame, so ten frames give 10; with both moving it would be 20.
    cs::Animator& still = figure("figure", false);
    still.set_bool("Walk", true);
    heard.clear();
    frames(10, 0.1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "root"), 10) << "only the animator that applies it";
    EXPECT_EQ(still.object().position(), cs::Vec3(0.0f));
}

TEST_F(AnimationTest, a_missing_child_or_receiver_logs_and_the_rest_plays) {
    write("clips/rest.json", R"({"length": 1, "tracks": {"Tail": {"position": [[0, [1, 1, 1]]]},
        "Leg": {"position": [[0, [5, 0, 0]]]}}, "events": [{"time": 0.5, "call": "Hit"}]})");
    cs::Animator& a = figure();
    a.object().get_component<AnimListener>()->set_enabled(false);  // a disabled component still receives
    frames(10, 0.1);
    EXPECT_TRUE(logged("clip \"rest\" animates \"Tail\", which \"Figure\" does not have"));
    EXPECT_EQ(engine().find_path("Figure/Leg")->local_position(), cs::Vec3(5, 0, 0));
    EXPECT_EQ(heard.size(), 1u);
    // Renamed so that the path and the message below mean the second figure, which has no
    // listener. The old one is past the end of its clip, which does not loop, so the count stays
    // at 1 for both reasons.
    a.object().set_name("Old");
    figure("figure", false, false);
    frames(10, 0.1);
    EXPECT_TRUE(logged("animation event \"Hit\" of clip \"rest\" on \"Figure\" has no receiver"));
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(AnimationTest, the_clip_player_plays_cross_fades_and_queues) {
    cs::SceneObject& f = engine().create_object("Figure");
    engine().create_object("Arm", &f);
    auto& player = f.add_component<cs::ClipPlayer>();
    for (const char* name : {"swing", "rest", "fall"}) player.clips.push_back({engine().assets().clip(name)});
    player.play_queued("fall");  // nothing plays: at once
    // Waits for fall to end: after one frame of 0.25 fall still plays, after three rest has taken
    // over.
    player.play_queued("rest");
    frames(1, 0.25);
    EXPECT_EQ(player.playing(), "fall");
    frames(2, 0.25);  // fall's half second ends; rest follows
    EXPECT_EQ(player.playing(), "rest");
    player.cross_fade("swing", 0.5f);
    frames(1, 0.25);
    EXPECT_NEAR(arm().local_position().x, 2.5f * 0.5f, 1e-4) << "halfway from rest's 0 to swing's 2.5";
    // Had this started the clip again, the arm would not get past 2.5; instead the swing goes on
    // to 0.5 s, the fade ends, and the arm stands at 5.
    player.cross_fade("swing", 0.5f);  // already playing: carries on
    frames(1, 0.25);
    EXPECT_NEAR(arm().local_position().x, 5.0f, 1e-4);
    // A looping clip has no last end to wait for, so the end of the present loop counts. Swing
    // stands at 0.5: one frame takes it to 0.75, the next to 1.0, where fall takes over.
    player.play_queued("fall");  // after the present loop of the swing
    frames(1, 0.25);
    EXPECT_EQ(player.playing(), "swing");
    frames(1, 0.25);
    EXPECT_EQ(player.playing(), "fall");
    // An unknown name is logged and leaves the playing clip alone.
    player.play("Nope");
    EXPECT_TRUE(logged("ClipPlayer on \"Figure\" has no clip \"Nope\""));
    EXPECT_EQ(player.playing(), "fall");
}

TEST_F(AnimationTest, a_scene_file_sets_up_a_clip_player_that_plays_on_start) {
    write("scenes/a.json", R"({"objects": [{"name": "Figure", "children": [{"name": "Arm"}],
        "components": [{"type": "ClipPlayer", "clips": ["swing", "fall"], "play_on_start": "swing"}]}]})");
    // The campaign maps the name A to `scenes/a.json`, just replaced. Two frames bring the swing
    // to 0.5 s and the arm to 5.
    engine().load_scene_now("A");
    frames(2, 0.25);
    EXPECT_EQ(engine().find_path("Figure")->get_component<cs::ClipPlayer>()->playing(), "swing");
    EXPECT_NEAR(arm().local_position().x, 5.0f, 1e-4);
    write("scenes/a.json",
          R"({"objects": [{"name": "F", "components": [{"type": "ClipPlayer", "clips": ["nowhere"]}]}]})");
    engine_.reset();
    try {
        // A missing clip has to stop the load with an error whose message gives the file and the
        // place in it, down to the component's field. Getting past this call is the failure.
        engine().load_scene_now("A");
        ADD_FAILURE() << "loaded a clip player of a missing clip";
    } catch (const cs::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("scenes/a.json: /objects/0/components/0/clips: no clip named \"nowhere\""),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(AnimationTest, upward_messages_reach_ancestors_and_need_no_receiver) {
    cs::SceneObject& top = engine().create_object("Top");
    cs::SceneObject& middle = engine().create_object("Middle", &top);
    cs::SceneObject& body = engine().create_object("Body", &middle);
    top.add_component<AnimListener>();
    body.add_component<AnimListener>();
    // The nearest object hears first: Body, then Top, with Middle passed over as it has no
    // listener. The result counts the receivers.
    EXPECT_EQ(cs::send_message_upwards(body, "Count", cs::Value(3)), 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"Body.Count3", "Top.Count3"}));
    const auto lines = engine().log().next_index();
    EXPECT_EQ(cs::send_message_upwards(middle, "StartMoment"), 0);
    EXPECT_EQ(engine().log().next_index(), lines) << "no receiver is not a fault";
    // Top would take `Count`, but `send_message` does not climb, so Middle alone gives 0.
    EXPECT_EQ(cs::send_message(middle, "Count", cs::Value(1)), 0) << "the object alone";
}

TEST_F(AnimationTest, resources_by_name_give_none_for_another_kind) {
    write("resources/sounds/Button Click.wav", "RIFF");
    write("resources/sprites/Aim.bmp", "BM");
    write("resources/templates/Bullet.json", R"({"object": {"name": "Bullet"}})");
    write("resources/templates/Broken.json", R"({"object": {"nme": "x"}})");
    // Lies at the asset root. From `resources/sounds` the name `../../secret` would lead exactly
    // here, so its row would find a file if names were simply joined to the folder.
    write("secret.wav", "RIFF");
    EXPECT_EQ(cs::load_sound(engine(), "Button Click").name(), "Button Click");
    EXPECT_EQ(cs::load_sprite(engine(), "Aim"), "Aim");
    EXPECT_EQ(cs::load_template(engine(), "Bullet").name(), "Bullet");
    // A true flag means that this kind must give nothing for the name; "nothing" is a false handle
    // for sounds and templates and an empty string for sprites. `Aim` exists as a sprite, so its
    // row checks the other two kinds.
    struct Case {
        const char* name;
        bool sound, sprite, templ;
    };
    const Case none[] = {{"Button Click", false, true, true}, {"Aim", true, false, true},
                         {"Bullet", true, true, false},       {"../../secret", true, true, true},
                         {"/etc/passwd", true, true, true},   {"", true, true, true}};
    for (const auto& c : none) {
        SCOPED_TRACE(c.name);
        if (c.sound) {
            EXPECT_FALSE(cs::load_sound(engine(), c.name));
        }
        if (c.sprite) {
            EXPECT_EQ(cs::load_sprite(engine(), c.name), "");
        }
        if (c.templ) {
            EXPECT_FALSE(cs::load_template(engine(), c.name));
        }
    }
    // The file is there but has an unknown key: the caller gets an empty template and the log
    // names the file, where a faulty scene throws.
    EXPECT_FALSE(cs::load_template(engine(), "Broken"));
    EXPECT_TRUE(logged("resources/templates/Broken.json"));
}

TEST_F(AnimationTest, clip_and_controller_faults_name_the_file_and_place) {
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    };
    // The messages point at the faulty entry: `/tracks/Arm/position/1/0` is the time of the second
    // key, 0.2 after a first key at 0.5. The controller rows use the rest and walk clips from
    // `SetUp`, so the fault lies in the controller itself.
    const Case cases[] = {
        {"clips/bad.json", R"({"length": 1, "events": [{"time": 0.5, "call": "NoSuchOperation"}]})",
         "clips/bad.json: /events/0/call: no component has an operation \"NoSuchOperation\""},
        {"clips/bad.json", R"({"length": 1, "events": [{"time": 0.5, "call": "Count"}]})",
         "clips/bad.json: /events/0/call: \"Count\" takes an int, not none"},
        {"clips/bad.json", R"({"length": 1, "events": [{"time": 2, "call": "Hit"}]})",
         "clips/bad.json: /events/0/time: time outside the clip"},
        {"clips/bad.json", R"({"length": 1, "tracks": {"Arm": {"position": [[0.5, [0, 0, 0]], [0.2, [1, 1, 1]]]}}})",
         "clips/bad.json: /tracks/Arm/position/1/0: keys go back in time"},
        {"clips/bad.json", R"({"length": 1, "tracks": {"Arm": {"wobble": []}}})",
         "clips/bad.json: /tracks/Arm/wobble: unknown key"},
        {"controllers/bad.json", R"({"parameters": {}, "states": {"A": {"clip": "nowhere"}}})",
         "controllers/bad.json: /states/A/clip: no clip named \"nowhere\""},
        {"controllers/bad.json", R"({"parameters": {"Speed": "bool"}, "states": {"A": {"clip": "walk"}}})",
         "controllers/bad.json: /states/A/clip: clip \"walk\" drives \"Speed\", which is not a float parameter here"},
        {"controllers/bad.json", R"({"parameters": {"Run": "bool"}, "states": {"A": {"clip": "rest"}},
            "transitions": [{"from": "A", "to": "A", "when": ["Walk"]}]})",
         "controllers/bad.json: /transitions/0/when/0: no parameter \"Walk\""},
        {"controllers/bad.json", R"({"parameters": {"Speed": "float"}, "states": {"A": {"clip": "rest"}},
            "transitions": [{"from": "any", "to": "A", "when": ["Speed"]}]})",
         "the float \"Speed\" needs '>' or '<' and a number"},
        {"controllers/bad.json",
         R"({"parameters": {}, "states": {"A": {"clip": "rest"}}, "transitions": [{"from": "A", "to": "B", "exit_time": 1}]})",
         "controllers/bad.json: /transitions/0/to: expected the name of a state"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        engine_.reset();
        // Leaves no faulty clip of an earlier row beside a controller row. Removing a file that is
        // not there is no error.
        fs::remove(dir + "/clips/bad.json");
        write(c.file, c.text);
        try {
            // The folder in the file name chooses the reader.
            if (std::string(c.file).rfind("clips/", 0) == 0)
                engine().assets().clip("bad");
            else
                engine().assets().controller("bad");
            ADD_FAILURE() << "read without a fault";
        } catch (const cs::AssetError& e) {
            // The row about the float condition gives just the end of its message, so a part is
            // looked for.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// `citystrike validate` builds every template and scene and finds a track without its child.
TEST_F(AnimationTest, validate_names_a_track_whose_child_is_missing) {
    // The controller's Rest state plays a clip with a Leg track. This template lacks that child;
    // the whole one below has both and must add nothing to the total checked at the end.
    write("templates/one_armed.json", R"({"object": {"name": "OneArmed", "children": [{"name": "Arm"}],
        "components": [{"type": "Animator", "controller": "figure"}]}})");
    write("templates/whole.json", R"({"object": {"name": "Whole", "children": [{"name": "Arm"}, {"name": "Leg"}],
        "components": [{"type": "Animator", "controller": "figure"}]}})");
    // `popen` reads standard output alone, so the error stream is merged into it and a fault line
    // is caught on either.
    const std::string command = std::string(CITYSTRIKE_BINARY) + " validate --assets " + dir + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    // `pclose` waits for the program and gives its exit status, which a fault must make nonzero.
    EXPECT_NE(pclose(pipe), 0);
    EXPECT_NE(
        out.find("templates/one_armed.json: \"OneArmed\": clip \"rest\" animates \"Leg\", which it does not have"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("1 faults"), std::string::npos) << out;
}

}  // namespace
