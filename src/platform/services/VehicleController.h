#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"

namespace cs {

struct FieldInfo;
class RaycastVehicle;

// Drives the ray-cast vehicle on its object from the player's controls, at every physics step:
//   buttons  Forward Back (throttle, reverse), Left Right TurnLeft TurnRight (steering), Brake
//   axes     Vertical (stick: throttle), Horizontal (stick: steering)
//   arrows   the bool fields up, down, left, right of the component of class `arrows_class` on
//            `arrows`: the on-screen direction buttons, read where the screen keeps them
// Back brakes while the vehicle rolls forward and reverses once it has stopped (and the other
// way round); with no throttle the tyres roll to a stop. Steering eases in and tightens with
// speed, so that a held key does not spin the vehicle at full speed.
class VehicleController : public Component {
public:
    Ref<SceneObject> arrows;
    std::string arrows_class;
    float engine_force = 1500.0f;  // newtons per wheel at full throttle
    float reverse_force = 900.0f;
    float brake_force = 60.0f;    // per wheel, braking
    float rolling_brake = 10.0f;  // per wheel, with no throttle
    float max_speed = 20.0f;      // metres per second forward; the engine stops pushing above it
    float max_reverse_speed = 6.0f;
    float max_steer = 30.0f;          // degrees, standing still
    float steer_at_max_speed = 9.0f;  // degrees, at `max_speed`
    float steer_rate = 150.0f;        // degrees per second toward the wanted angle

    void on_start() override;
    void on_physics_step() override;

    // The controls as the last step read them: throttle and steering in [-1, 1].
    float throttle() const { return throttle_; }
    float steer() const { return steer_; }

private:
    bool arrow(std::size_t which) const;

    Ref<Component> arrow_source_;
    std::array<const FieldInfo*, 4> arrow_fields_{};  // up, down, left, right
    float throttle_ = 0.0f;
    float steer_ = 0.0f;
};

}  // namespace cs
