#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

class PhysicsBody;

// A ray-cast vehicle: the physics body on its object is the chassis, carried by wheels that are
// rays down from the chassis with springs and dampers. The wheels grip the ground, push the
// chassis with the engine force, hold it with the brakes and turn it with the steering. Each
// wheel is a direct child object of the vehicle, placed where the wheel sits at rest; the
// vehicle turns, spins and lifts those objects to show the wheels (put the tyre's look on a child
// of the wheel object). While the body is kinematic or off, the wheels do nothing.
class RaycastVehicle : public Component {
public:
    std::vector<Ref<SceneObject>> wheels;
    std::int32_t steered_wheels = 2;  // the first this many wheels steer; every wheel drives and brakes
    float wheel_radius = 0.45f;
    float suspension_rest = 0.35f;          // spring length at rest, above the wheel's centre
    float suspension_travel = 0.3f;         // how far a spring may compress or stretch from rest
    float suspension_stiffness = 20.0f;     // per unit of chassis mass
    float suspension_compression = 4.4f;    // damping while the spring shortens
    float suspension_relaxation = 2.3f;     // damping while it lengthens
    float max_suspension_force = 60000.0f;  // newtons per wheel
    float friction_slip = 2.5f;             // grip: above it a tyre slides
    float roll_influence = 0.1f;            // how much side forces roll the chassis (0: never)
    float linear_damping = 0.05f;           // the chassis body's air drag
    float angular_damping = 0.3f;

    // The controls, held until changed.
    float engine_force = 0.0f;  // newtons on each wheel, positive forward
    float brake = 0.0f;         // braking impulse on each wheel per step; ignored while the engine pushes
    float steering = 0.0f;      // degrees, positive to the right

    RaycastVehicle();
    ~RaycastVehicle() override;

    void on_enable() override;
    void on_disable() override;
    void on_frame() override;

    // Metres per second along the vehicle's forward axis (negative when reversing).
    float forward_speed() const;
    // Wheels that touched the ground at the last step.
    int wheels_on_ground() const;

    // One wheel as the last step left it, in the vehicle's frame.
    struct WheelState {
        Vec3 rest{0.0f};          // the wheel object's place at rest
        float suspension = 0.0f;  // spring length now
        float steer = 0.0f;       // radians
        float spin = 0.0f;        // radians about the axle, growing while it rolls forward
        bool on_ground = false;
    };
    const std::vector<WheelState>& wheel_states() const { return states_; }

private:
    struct Rig;
    void show_wheels();

    std::unique_ptr<Rig> rig_;
    std::vector<WheelState> states_;
};

}  // namespace cs
