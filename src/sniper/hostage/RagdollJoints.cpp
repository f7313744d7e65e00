/*
 * Ties a cloned ragdoll's limbs together and gives it a shove away from the camera. The collision
 * layer is set at creation, ahead of the joints and the push at start-up. The joints are measured
 * from the limbs' current world positions, so they are made before any velocity is added.
 */
#include "sniper/hostage/RagdollJoints.h"

#include <string>

#include "platform/core/Error.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "sniper/hostage/HostageResources.h"

CS_REGISTER(RagdollJoints) {
    cls.field("limbs", &RagdollJoints::limbs)
        .field("parents", &RagdollJoints::parents)
        .field("swing", &RagdollJoints::swing)
        .field("twist", &RagdollJoints::twist)
        .field("push", &RagdollJoints::push);
}

namespace {

cs::Collider& collider_of(cs::SceneObject& limb) {
    auto* c = limb.get_component<cs::Collider>();
    if (!c) throw cs::PlatformError("limb \"" + limb.name() + "\" has no collider");
    return *c;
}

cs::SceneObject& pivot_of(cs::SceneObject& limb) {
    for (const auto& child : limb.children())
        if (child->name() == "Pivot") return *child;
    throw cs::PlatformError("limb \"" + limb.name() + "\" has no child \"Pivot\"");
}

}  // namespace

// Its limbs leave the aim's sight from the moment it is cloned (see hostage::ragdoll_layer).
void RagdollJoints::on_create() {
    for (const auto& child : object().children())
        if (auto* collider = child->get_component<cs::Collider>()) collider->layer = hostage::ragdoll_layer;
}

void RagdollJoints::on_start() {
    // The three lists are read by the same index, so unequal lengths would pair limbs wrongly or
    // read past an end.
    if (parents.size() != limbs.size() || swing.size() != limbs.size())
        throw cs::PlatformError("RagdollJoints: " + std::to_string(limbs.size()) + " limbs, " +
                                std::to_string(parents.size()) + " parents, " + std::to_string(swing.size()) +
                                " swings");
    cs::PhysicsWorld& physics = engine().physics();
    for (std::size_t n = 0; n < limbs.size(); ++n) {
        cs::SceneObject& limb = *limbs[n];
        const cs::Vec3 pivot = pivot_of(limb).position();
        // The pivot must not coincide with the limb's position, or there is no direction to
        // normalize. A pivot at height 1.0 above a limb at 0.6 gives an axis straight down.
        const cs::Vec3 axis = glm::normalize(limb.position() - pivot);
        physics.add_cone_twist(collider_of(limb).physics_id(), collider_of(*parents[n]).physics_id(), pivot, axis,
                               swing[n], twist);
    }
    cs::Vec3 away = cs::world_forward;
    if (const cs::Camera* camera = cs::Camera::main(engine())) {
        cs::Vec3 d = object().position() - camera->object().position();
        // Dropping the height keeps the push level even when the camera looks down from above. A
        // camera directly overhead leaves almost no length, and world forward is used.
        d.y = 0.0f;
        if (glm::length(d) > 1e-4f) away = glm::normalize(d);
    }
    // Each body gets the same added velocity, including one that is only a parent, so the push
    // itself does not pull the joints apart.
    for (const auto& child : object().children())
        if (auto* body = child->get_component<cs::PhysicsBody>()) body->velocity += away * push;
}
