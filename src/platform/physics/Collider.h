#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Watched.h"
#include "platform/physics/PhysicsWorld.h"

namespace cs {

class PhysicsBody;

// The size of a collider in world units, once its object's scale is applied. The physics world
// rebuilds a collider's shape whenever this changes (a capsule's height set at run time, say).
struct ColliderShape {
    enum class Kind { box, sphere, capsule };
    Kind kind = Kind::box;
    Vec3 size{1.0f};      // box: full extents
    float radius = 0.5f;  // sphere and capsule
    float height = 2.0f;  // capsule: end to end, caps included, along `axis`
    int axis = 1;         // capsule: the object's axis it lies along (0 x, 1 y, 2 z)
    Vec3 center{0.0f};    // offset from the object's origin, in its rotated frame

    // This shape in an object whose world scale is `scale`.
    ColliderShape scaled(const Vec3& scale) const;

    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

// A solid shape (or, with `is_trigger`, a volume that others pass through) attached to its scene
// object. It follows the object's transform, unless a PhysicsBody on the same object moves it.
class Collider : public Component {
public:
    // Settings are Watched: the physics world notices a write at its next step or query.
    Watched<bool> is_trigger = false;
    Watched<Vec3> center{Vec3(0.0f)};  // in the object's local frame, scaled with it
    // Collision layers: a pair never touches when either side's `ignore_layers` has the bit of
    // the other's `layer` (0..31). Ray casts see every layer.
    Watched<std::int32_t> layer = 0;
    Watched<std::int32_t> ignore_layers = 0;

    void on_enable() override;
    void on_disable() override;

    // The enabled physics body on this collider's object, or nullptr.
    PhysicsBody* attached_body() const;
    // The shape in the object's own units, from this collider's fields alone.
    virtual ColliderShape local_shape() const = 0;
    // The shape in world units.
    ColliderShape world_shape() const { return local_shape().scaled(world_scale()); }
    // Its entry in the physics world while enabled; invalid otherwise.
    PhysicsId physics_id() const { return physics_id_; }

protected:
    Vec3 world_scale() const;

private:
    friend class PhysicsWorld;
    PhysicsId physics_id_;
    // The world asks for the body at every sync; the lookup is kept until components change.
    mutable Ref<PhysicsBody> body_;
    mutable std::uint32_t body_version_ = ~std::uint32_t{0};
};

// What the collision-enter hook is told about the other side of a new contact.
struct Collision {
    Collider* collider = nullptr;  // the other collider
    PhysicsBody* body = nullptr;   // its physics body, or nullptr
    Vec3 point{0.0f};              // a contact point, world space
    Vec3 normal{0.0f};             // contact normal, pointing from the other collider to this one

    SceneObject& object() const { return collider->object(); }
};

}  // namespace cs
