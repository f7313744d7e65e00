#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Watched.h"

namespace cs {

// Makes the first collider on its object move under physics: velocity, gravity, continuous forces
// and contacts. A kinematic body is moved only by its transform and pushes others without being
// pushed. Removing the body (or its object) takes it out of the world at once.
class PhysicsBody : public Component {
public:
    // Watched: the physics world notices a write at its next step or query.
    Watched<float> mass = 1.0f;
    bool use_gravity = true;
    Watched<bool> is_kinematic = false;
    Watched<bool> freeze_rotation = false;  // contacts push it but never turn it
    Vec3 velocity{0.0f};                    // world units per second; read and written back by every physics step

    void on_enable() override;
    void on_disable() override;

    // A continuous force, applied through the next physics step only (not an impulse).
    void add_force(const Vec3& force) { force_ += force; }
    const Vec3& pending_force() const { return force_; }
    void clear_force() { force_ = Vec3(0.0f); }

private:
    Vec3 force_{0.0f};
};

}  // namespace cs
