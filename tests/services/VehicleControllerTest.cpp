/*
 * Drives a simulated car through VehicleController and VehicleRecovery and checks the forces,
 * steering and resets that come out. Driven adds a controller, a pad object and a log recorder to
 * the shared rig; tests set buttons, axes or arrow flags, step the engine, then read the
 * controller and the vehicle. The arrow flags are static, so they outlive each engine and have to
 * be cleared around every Driven. The recovery tests build their obstacles first and then poll in
 * short steps until a reset is counted.
 */
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/services/VehicleController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../physics/VehicleRig.h"
#include "platform/core/Register.h"
#include "platform/services/VehicleRecovery.h"

namespace {

// Stands in for the screen that keeps the on-screen arrows' flags.
class ArrowPad : public cs::Component {
public:
    // Static, so a test can press an arrow without finding the pad's component; the cost is that
    // the flags carry over between engines unless cleared.
    static bool up, down, left, right;
    bool missing = false;
};
bool ArrowPad::up = false, ArrowPad::down = false, ArrowPad::left = false, ArrowPad::right = false;

// The controller is given only the class name as a string, so the flags must be registered under
// names it can look up.
CS_REGISTER(ArrowPad) {
    cls.shared("up", &ArrowPad::up).shared("down", &ArrowPad::down).shared("left", &ArrowPad::left);
    cls.shared("right", &ArrowPad::right).field("missing", &ArrowPad::missing);
}

struct Driven : VehicleRig {
    cs::VehicleController* controller = nullptr;
    cs::SceneObject* pad = nullptr;
    std::vector<std::string> log;

    Driven() {
        // The listener holds this pointer, so a Driven has to stay where it was constructed. Lines
        // logged while the base rig was being built are not recorded.
        engine->log().add_listener([this](const std::string& line) { log.push_back(line); });
        pad = &engine->create_object("Pad");
        pad->add_component<ArrowPad>();
        controller = &car->add_component<cs::VehicleController>();
        controller->arrows = pad->ref();
        controller->arrows_class = "ArrowPad";
        ArrowPad::up = ArrowPad::down = ArrowPad::left = ArrowPad::right = false;
    }
    // Clears the flags again on the way out, so an arrow held at the end of one test is not still
    // down in a later one.
    ~Driven() { ArrowPad::up = ArrowPad::down = ArrowPad::left = ArrowPad::right = false; }

    void key(const char* name, bool down) { engine->input().set_button(name, down); }
};

TEST(VehicleController, keys_pad_and_arrows_each_give_throttle_and_steering) {
    struct Row {
        const char* what;
        // A plain function pointer, so the lambdas below cannot capture; they reach the input
        // through the Driven they are given and the arrows through the static flags.
        void (*hold)(Driven&);
        float throttle, steer;
    };
    const Row rows[] = {
        {"nothing", [](Driven&) {}, 0.0f, 0.0f},
        {"Forward", [](Driven& d) { d.key("Forward", true); }, 1.0f, 0.0f},
        {"Back and Left",
         [](Driven& d) {
             d.key("Back", true);
             d.key("Left", true);
         },
         -1.0f, -1.0f},
        {"TurnRight", [](Driven& d) { d.key("TurnRight", true); }, 0.0f, 1.0f},
        {"Forward and Back",
         [](Driven& d) {
             d.key("Forward", true);
             d.key("Back", true);
         },
         0.0f, 0.0f},
        {"stick",
         [](Driven& d) {
             d.engine->input().set_axis("Vertical", 0.5f);
             d.engine->input().set_axis("Horizontal", -0.25f);
         },
         0.5f, -0.25f},
        {"arrows up and right", [](Driven&) { ArrowPad::up = ArrowPad::right = true; }, 1.0f, 1.0f},
        {"arrows down and left", [](Driven&) { ArrowPad::down = ArrowPad::left = true; }, -1.0f, -1.0f},
        {"arrow up and key Forward",
         [](Driven& d) {
             // Two sources asking for the same direction must still give 1, not 2.
             ArrowPad::up = true;
             d.key("Forward", true);
         },
         1.0f, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh rig for each row, so no button, axis or arrow from the row before is still held.
        Driven d;
        row.hold(d);
        d.seconds(0.1);
        EXPECT_FLOAT_EQ(d.controller->throttle(), row.throttle);
        EXPECT_FLOAT_EQ(d.controller->steer(), row.steer);
    }
}

TEST(VehicleController, back_brakes_while_rolling_forward_then_reverses_and_no_throttle_rolls_to_a_stop) {
    Driven d;
    d.seconds(0.5);
    EXPECT_FLOAT_EQ(d.vehicle->brake, d.controller->rolling_brake);
    EXPECT_EQ(d.vehicle->engine_force, 0.0f);

    d.key("Forward", true);
    d.seconds(3.0);
    EXPECT_GT(d.vehicle->forward_speed(), 10.0f);
    EXPECT_FLOAT_EQ(d.vehicle->engine_force, d.controller->engine_force);

    d.key("Forward", false);
    d.key("Back", true);
    // Short enough that the car, at more than 10 when Back went down, is still rolling forward;
    // the same key must brake now and reverse only after the stop.
    d.seconds(0.2);
    EXPECT_FLOAT_EQ(d.vehicle->brake, d.controller->brake_force);
    EXPECT_EQ(d.vehicle->engine_force, 0.0f) << "braking, not reversing, while it rolls forward";
    d.seconds(4.0);
    EXPECT_LT(d.vehicle->forward_speed(), -1.0f) << "stopped, then reversing";
    EXPECT_GE(d.vehicle->forward_speed(), -d.controller->max_reverse_speed - 0.5f);

    d.key("Back", false);
    d.seconds(5.0);
    EXPECT_NEAR(d.vehicle->forward_speed(), 0.0f, 0.2f) << "the tyres roll it to a stop";
}

TEST(VehicleController, the_engine_stops_pushing_at_top_speed_and_the_brake_button_holds_it) {
    Driven d;
    d.key("Forward", true);
    d.seconds(12.0);
    EXPECT_NEAR(d.vehicle->forward_speed(), d.controller->max_speed, 1.0f);
    // Forward is still held here, so this also shows that the brake button wins over the throttle.
    d.key("Brake", true);
    d.seconds(0.1);
    EXPECT_EQ(d.vehicle->engine_force, 0.0f);
    EXPECT_FLOAT_EQ(d.vehicle->brake, d.controller->brake_force);
}

TEST(VehicleController, steering_eases_in_and_tightens_with_speed) {
    Driven d;
    d.key("Right", true);
    d.seconds(0.1);
    // The expected angle is the rate times the 0.1 s elapsed, which has to fall short of full lock
    // for this to tell easing from a jump.
    EXPECT_NEAR(d.vehicle->steering, d.controller->steer_rate * 0.1f, 1.0f) << "it turns the wheel, not jumps it";
    d.seconds(0.5);
    EXPECT_NEAR(d.vehicle->steering, d.controller->max_steer, 0.01f);
    d.key("Right", false);
    // Top speed comes first, because the steering limit depends on speed: the same full press that
    // gave max_steer at a standstill now settles near steer_at_max_speed, negative for left.
    d.key("Forward", true);
    d.seconds(12.0);
    d.key("Left", true);
    d.seconds(1.0);
    EXPECT_NEAR(d.vehicle->steering, -d.controller->steer_at_max_speed, 1.5f);
}

TEST(VehicleController, arrows_on_an_object_without_their_class_or_flags_are_a_log_line) {
    for (const char* cls : {"Camera", "ArrowPadX"}) {
        SCOPED_TRACE(cls);
        Driven d;
        // Changed before the first step, so the controller never runs with the right name and its
        // complaint is the first line recorded.
        d.controller->arrows_class = cls;
        d.key("Forward", true);
        d.seconds(0.1);
        ASSERT_FALSE(d.log.empty());
        EXPECT_NE(d.log.front().find("\"Pad\" has no " + std::string(cls) + " for the arrows"), std::string::npos)
            << d.log.front();
        EXPECT_FLOAT_EQ(d.controller->throttle(), 1.0f) << "the keys still drive";
    }
}

TEST(VehicleRecovery, a_vehicle_pushing_against_a_wall_is_put_back_facing_open_road_and_one_at_rest_is_not) {
    // Driven north into a wall across the way at z 40 (its face at 39.5).
    struct Case {
        // The wall's face at 39.5 less 5 m gives the 34.5 expected at a junction. There the guide
        // only picks the nearer way along the wall: -80 gives -90 and 100 gives 90. In the dead
        // end the same -80 is ignored and the car keeps heading 0.
        const char* what;
        bool dead_end;      // walls beside the last 20 m of the way too
        float guide;        // heading the guide points, degrees from +z toward +x; NAN: no guide
        float heading;      // the reset's; NAN: either way along the wall
        float z, z_within;  // where it is set down
    };
    const Case cases[] = {
        {"a T-junction: along the wall, 5 m out", false, NAN, NAN, 34.5f, 0.5f},
        {"a T-junction, the guide pointing west", false, -80.0f, -90.0f, 34.5f, 0.5f},
        {"a T-junction, the guide pointing east", false, 100.0f, 90.0f, 34.5f, 0.5f},
        {"a dead end: back on its track, about 8 m back, facing the way it drove", true, -80.0f, 0.0f, 29.0f, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Driven d;
        auto& recovery = d.car->add_component<cs::VehicleRecovery>();
        const auto wall = [&](cs::Vec3 at, cs::Vec3 size) {
            cs::SceneObject& w = d.engine->create_object("Wall");
            w.set_position(at);
            w.set_local_scale(size);
            w.add_component<cs::BoxCollider>();
        };
        wall({0.0f, 1.0f, 40.0f}, {60.0f, 4.0f, 1.0f});
        // Centred on z 30 and 20 long, the side walls run from z 20 to the end wall, closing both
        // ways out along it.
        if (c.dead_end)
            for (float x : {-5.0f, 5.0f}) wall({x, 1.0f, 30.0f}, {1.0f, 4.0f, 20.0f});
        if (!std::isnan(c.guide)) {
            cs::SceneObject& guide = d.engine->create_object("Guide");
            // A positive turn about the up axis swings +z toward +x, which matches the sign of the
            // headings in the table.
            guide.set_rotation(glm::angleAxis(glm::radians(c.guide), cs::world_up));
            recovery.guide = "Guide";
        }

        d.seconds(1.0);  // standing still with no throttle: never stuck
        EXPECT_EQ(recovery.resets(), 0);
        d.key("Forward", true);
        d.seconds(6.0);  // into the wall and pushing
        EXPECT_GT(d.car->position().z, 30.0f);
        EXPECT_EQ(recovery.resets(), 0) << "pushing for less than 3 s after the wall";
        double waited = 0.0;
        // Steps of 0.02 s catch the car just after the reset, before the throttle, still held, can
        // carry it off the spot. The 5 s cap ends the loop if no reset comes.
        for (; recovery.resets() == 0 && waited < 5.0; waited += 0.02) d.seconds(0.02);
        ASSERT_EQ(recovery.resets(), 1);
        EXPECT_LT(waited, 3.2);
        EXPECT_NEAR(d.car->position().z, c.z, c.z_within);
        EXPECT_NEAR(d.car->position().x, 0.0f, 0.5f);
        // With no guide, left and right along the wall are equally good, so only the size of the
        // angle is checked.
        if (std::isnan(c.heading))
            EXPECT_NEAR(std::abs(d.heading()), 90.0f, 1.0f);
        else
            EXPECT_NEAR(d.heading(), c.heading, 1.0f);
        EXPECT_TRUE(std::any_of(d.log.begin(), d.log.end(),
                                [](const std::string& l) { return l.find("put back") != std::string::npos; }));

        // Released, it rests where it was put.
        d.key("Forward", false);
        // Longer than the 3 s that triggers a reset, so a car wrongly taken for stuck at rest
        // would show up as a second one.
        d.seconds(5.0);
        EXPECT_EQ(recovery.resets(), 1);
    }
}

TEST(VehicleRecovery, a_vehicle_on_its_roof_is_put_back_upright) {
    Driven d;
    auto& recovery = d.car->add_component<cs::VehicleRecovery>();
    d.key("Forward", true);
    d.seconds(3.0);
    d.key("Forward", false);
    d.seconds(3.0);
    const cs::Vec3 before = d.car->position();
    // Lifted before it is turned over, so that the upside-down body does not start out inside the
    // road.
    d.car->set_position(before + cs::Vec3(0.0f, 2.0f, 0.0f));
    d.car->set_rotation(glm::angleAxis(glm::radians(180.0f), cs::Vec3(0.0f, 0.0f, 1.0f)));
    // It slides on its roof a while, then lies still: 3 s later it stands on its wheels again.
    for (double waited = 0.0; recovery.resets() == 0 && waited < 8.0; waited += 0.1) d.seconds(0.1);
    // No throttle is held here: unlike a car at rest on its wheels, an overturned one is reset
    // without any push.
    ASSERT_EQ(recovery.resets(), 1);
    // The flip left up().y at -1; above 0.9 means within about 26 degrees of upright.
    EXPECT_GT(d.car->up().y, 0.9f);
}

}  // namespace
