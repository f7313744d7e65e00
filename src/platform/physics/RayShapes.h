#pragma once

// Rays against the three collider shapes, solved in closed form. Bullet answers a ray against a
// convex shape with an iterative cast that costs a few microseconds a shape; the busiest fights
// send every soldier's ray through a stream of bolts, so the exact answer is also the cheap one.

#include <btBulletCollisionCommon.h>

#include <optional>

namespace cs {

struct ShapeRayHit {
    btScalar fraction;  // along the segment, 0 at its start, 1 at its end
    btVector3 normal;   // in the shape's own frame, unit length
};

// The segment from `from` to `to`, both in the shape's own frame. A segment that starts inside
// the shape hits nothing, as Bullet's own ray test does. Returns nullopt for shapes it does not
// solve (`solves` tells which).
std::optional<ShapeRayHit> ray_shape(const btCollisionShape& shape, const btVector3& from, const btVector3& to);
bool solves(const btCollisionShape& shape);

// Bullet's ray test of the whole world, with the shapes above solved in closed form: the same
// callback, the same filtering, the same hits (to within Bullet's own tolerance).
void ray_test(btCollisionWorld& world, const btVector3& from, const btVector3& to,
              btCollisionWorld::RayResultCallback& result);

}  // namespace cs
