// Joints between physics entries: hinge, cone-twist and fixed, on Bullet's constraints.

#include <optional>

#include "platform/physics/PhysicsInternal.h"

namespace cs {

namespace {

// A frame at `pivot` whose `lead` axis (x or z) runs along `axis`, in world space.
btTransform world_frame(const Vec3& pivot, const Vec3& axis, const Vec3& lead) {
    const float length = glm::length(axis);
    const Vec3 along = length > 1e-6f ? axis / length : lead;
    return btTransform(to_bt(Quat(lead, along)), to_bt(pivot));
}

}  // namespace

// Both bodies must exist in Bullet before a joint can hold them, so the world is synced first.
// `frame` (world space; none: where `a` stands) is handed to `make` as each body holds it.
template <class Make>
static JointId add_joint(PhysicsWorld::Impl& impl, PhysicsId a, PhysicsId b, std::optional<btTransform> frame,
                         Make&& make) {
    impl.sync();
    PhysicsWorld::Impl::Entry* ea = impl.find(a);
    PhysicsWorld::Impl::Entry* eb = b.valid() ? impl.find(b) : nullptr;
    if (!ea || (b.valid() && !eb) || ea == eb) return {};
    btRigidBody& ra = *ea->object;
    btRigidBody& rb = eb ? *eb->object : btTypedConstraint::getFixedBody();
    const btTransform at = frame ? *frame : ra.getWorldTransform();
    PhysicsWorld::Impl::Joint& joint = impl.joints.add();
    joint.a = a;
    joint.b = eb ? b : PhysicsId{};
    joint.constraint = make(ra, rb, ra.getWorldTransform().inverse() * at, rb.getWorldTransform().inverse() * at);
    // The jointed pair stops colliding: a ragdoll's limbs overlap at their joints.
    impl.world.addConstraint(joint.constraint.get(), eb != nullptr);
    return joint.id;
}

JointId PhysicsWorld::add_hinge(PhysicsId a, PhysicsId b, const Vec3& pivot, const Vec3& axis, float low, float high) {
    // A hinge turns about its frame's z.
    return add_joint(*impl_, a, b, world_frame(pivot, axis, world_forward),
                     [&](btRigidBody& ra, btRigidBody& rb, const btTransform& in_a, const btTransform& in_b) {
                         auto hinge = std::make_unique<btHingeConstraint>(ra, rb, in_a, in_b);
                         if (low <= high) hinge->setLimit(low, high);
                         return hinge;
                     });
}

JointId PhysicsWorld::add_cone_twist(PhysicsId a, PhysicsId b, const Vec3& pivot, const Vec3& axis, float swing,
                                     float twist) {
    // A cone twists about its frame's x.
    return add_joint(*impl_, a, b, world_frame(pivot, axis, world_right),
                     [&](btRigidBody& ra, btRigidBody& rb, const btTransform& in_a, const btTransform& in_b) {
                         auto cone = std::make_unique<btConeTwistConstraint>(ra, rb, in_a, in_b);
                         cone->setLimit(swing, swing, twist, 0.9f, 0.6f, 1.0f);  // corrects overshoot sooner
                         return cone;
                     });
}

JointId PhysicsWorld::add_fixed(PhysicsId a, PhysicsId b) {
    return add_joint(*impl_, a, b, std::nullopt,
                     [&](btRigidBody& ra, btRigidBody& rb, const btTransform& in_a, const btTransform& in_b) {
                         return std::make_unique<btFixedConstraint>(ra, rb, in_a, in_b);
                     });
}

void PhysicsWorld::remove_joint(JointId joint) {
    Impl::Joint* j = impl_->joints.find(joint);
    if (!j) return;
    impl_->world.removeConstraint(j->constraint.get());
    impl_->joints.remove(joint);
}

bool PhysicsWorld::has_joint(JointId joint) const { return impl_->joints.find(joint) != nullptr; }

void PhysicsWorld::remove_joints_of(PhysicsId entry) {
    auto& joints = impl_->joints.items();
    for (std::size_t i = joints.size(); i-- > 0;)
        if (joints[i].a == entry || joints[i].b == entry) remove_joint(joints[i].id);
}

}  // namespace cs
