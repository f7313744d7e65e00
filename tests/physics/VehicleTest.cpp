/*
 * Runs the rig's car through physics steps and compares what the vehicle reports with where the
 * car ends up: at rest on its springs, driving, turning, braking, reversing, kinematic and
 * switched off. Each test starts from a fresh rig, sets fields on the vehicle or body and lets
 * time pass with seconds(). Those fields stay in force until a test changes them.
 */
#include "platform/core/SceneObject.h"
#include "platform/physics/Vehicle.h"

#include <gtest/gtest.h>

#include "VehicleRig.h"

namespace {

class VehicleTest : public ::testing::Test, public VehicleRig {};

TEST_F(VehicleTest, it_settles_on_its_four_springs_and_stays_put) {
    seconds(3.0);
    EXPECT_EQ(vehicle->wheels_on_ground(), 4);
    // Each spring holds a quarter of the weight: g / (4 * stiffness) shorter than at rest.
    const float sag = 9.81f / (4.0f * vehicle->suspension_stiffness);
    for (const auto& w : vehicle->wheel_states()) EXPECT_NEAR(w.suspension, vehicle->suspension_rest - sag, 0.03f);
    EXPECT_NEAR(car->position().y, -sag, 0.03f);
    EXPECT_NEAR(car->position().z, 0.0f, 0.02f);
    EXPECT_NEAR(vehicle->forward_speed(), 0.0f, 0.02f);
    EXPECT_NEAR(car->up().y, 1.0f, 1e-3f);
    // The wheel objects sit where the springs hold them.
    EXPECT_NEAR(vehicle->wheels[0]->local_position().y, 0.45f + sag, 0.03f);
}

TEST_F(VehicleTest, the_engine_drives_it_forward_the_steering_turns_it_right_and_the_brakes_stop_it) {
    seconds(1.0);
    vehicle->engine_force = 1500.0f;
    seconds(3.0);
    const float speed = vehicle->forward_speed();
    EXPECT_GT(speed, 10.0f);
    // As the whole push on 1000 kg, 1500 would cover only about 0.5 * 1.5 * 3 * 3 = 6.75 in three
    // seconds, so engine_force is not the total.
    EXPECT_GT(car->position().z, 12.0f);
    EXPECT_NEAR(car->position().x, 0.0f, 0.1f);
    EXPECT_NEAR(heading(), 0.0f, 1.0f);
    EXPECT_GT(vehicle->wheel_states()[0].spin, -10.0f);

    vehicle->engine_force = 0.0f;
    vehicle->steering = 20.0f;
    seconds(1.5);
    EXPECT_GT(heading(), 30.0f) << "positive steering turns toward +x";
    EXPECT_GT(car->position().x, 1.0f);
    EXPECT_NEAR(car->up().y, 1.0f, 0.05f) << "it stays on its wheels";
    // The steering field is in degrees, but a wheel state's steer is in radians.
    EXPECT_NEAR(glm::degrees(vehicle->wheel_states()[0].steer), 20.0f, 1e-3f);
    EXPECT_EQ(vehicle->wheel_states()[2].steer, 0.0f) << "only the front wheels steer";

    vehicle->steering = 0.0f;
    vehicle->brake = 60.0f;
    seconds(3.0);
    EXPECT_NEAR(vehicle->forward_speed(), 0.0f, 0.1f);

    // The brake still holds from the step before, so it is released before the engine pushes
    // backward.
    vehicle->brake = 0.0f;
    vehicle->engine_force = -1500.0f;
    seconds(1.0);
    EXPECT_LT(vehicle->forward_speed(), -2.0f) << "a negative force reverses";
}

TEST_F(VehicleTest, a_kinematic_chassis_holds_still_and_drives_again_once_it_moves_under_physics) {
    seconds(1.0);
    body->is_kinematic = true;
    vehicle->engine_force = 1500.0f;
    seconds(1.0);
    EXPECT_EQ(vehicle->wheels_on_ground(), 0);
    EXPECT_NEAR(car->position().z, 0.0f, 0.02f);
    EXPECT_EQ(vehicle->forward_speed(), 0.0f);
    // The engine force set while kinematic is still there, so the car drives off without setting
    // it again.
    body->is_kinematic = false;
    seconds(2.0);
    EXPECT_EQ(vehicle->wheels_on_ground(), 4);
    EXPECT_GT(car->position().z, 3.0f);
}

TEST_F(VehicleTest, switched_off_it_leaves_the_world_and_switched_on_again_it_drives) {
    seconds(1.0);
    car->set_active(false);
    seconds(0.5);
    car->set_active(true);
    vehicle->engine_force = 1500.0f;
    seconds(2.0);
    EXPECT_GT(car->position().z, 3.0f);
    EXPECT_EQ(vehicle->wheels_on_ground(), 4);
    // Springs move a wheel in y only; x must still be the 0.9 the rig gave it.
    EXPECT_NEAR(vehicle->wheels[1]->local_position().x, 0.9f, 1e-4f) << "wheels keep their places";
}

}  // namespace
