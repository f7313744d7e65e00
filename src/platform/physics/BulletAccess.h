#pragma once

// What the physics pieces built on Bullet beside the world (the ray-cast vehicle) may reach of
// it. Platform-only: game code never includes this header.
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace cs {

class PhysicsBody;
class PhysicsWorld;

struct PhysicsWorldBullet {
    static btDiscreteDynamicsWorld& world(PhysicsWorld& physics);
    // The Bullet body that moves `body`'s object while it is dynamic; nullptr while it is
    // kinematic, switched off, or not yet in the world. A collider switched off and on again
    // gets a new entry, so ask again at every step.
    static btRigidBody* dynamic_body(PhysicsWorld& physics, const PhysicsBody& body);
};

}  // namespace cs
