#include "platform/physics/RayShapes.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace cs {

namespace {

// Entry of the segment o + t d (t in [0, 1]) into the ball of radius r about c; o is outside it.
std::optional<ShapeRayHit> ray_ball(const btVector3& o, const btVector3& d, const btVector3& c, btScalar r) {
    const btVector3 m = o - c;
    const btScalar a = d.dot(d);
    const btScalar b = m.dot(d);
    const btScalar k = m.dot(m) - r * r;
    if (b >= 0.0f || a <= 0.0f) return std::nullopt;  // heading away (k > 0: starts outside)
    const btScalar disc = b * b - a * k;
    if (disc < 0.0f) return std::nullopt;
    const btScalar t = (-b - std::sqrt(disc)) / a;
    if (t < 0.0f || t > 1.0f) return std::nullopt;
    return ShapeRayHit{t, (m + d * t) / r};
}

bool inside_ball(const btVector3& o, const btVector3& c, btScalar r) { return (o - c).length2() <= r * r; }

std::optional<ShapeRayHit> ray_sphere(const btSphereShape& s, const btVector3& o, const btVector3& d) {
    const btScalar r = s.getRadius();
    if (inside_ball(o, btVector3(0, 0, 0), r)) return std::nullopt;
    return ray_ball(o, d, btVector3(0, 0, 0), r);
}

// A capsule is a cylinder along its up axis with a ball at each end; from outside, the segment
// enters where it first meets one of the three (the cylinder's flat ends lie inside the balls).
std::optional<ShapeRayHit> ray_capsule(const btCapsuleShape& s, const btVector3& o, const btVector3& d) {
    const int up = s.getUpAxis();
    const int u = (up + 1) % 3, v = (up + 2) % 3;
    const btScalar r = s.getRadius();
    const btScalar h = s.getHalfHeight();
    btVector3 top(0, 0, 0), bottom(0, 0, 0);
    top[up] = h;
    bottom[up] = -h;
    const btScalar along = btClamped(o[up], -h, h);
    btVector3 nearest(0, 0, 0);
    nearest[up] = along;
    if (inside_ball(o, nearest, r)) return std::nullopt;

    std::optional<ShapeRayHit> best;
    const auto keep = [&best](const std::optional<ShapeRayHit>& h) {
        if (h && (!best || h->fraction < best->fraction)) best = h;
    };
    const btScalar a = d[u] * d[u] + d[v] * d[v];
    const btScalar b = o[u] * d[u] + o[v] * d[v];
    const btScalar k = o[u] * o[u] + o[v] * o[v] - r * r;
    if (a > 0.0f && b < 0.0f) {
        const btScalar disc = b * b - a * k;
        if (disc >= 0.0f) {
            const btScalar t = (-b - std::sqrt(disc)) / a;
            const btScalar y = o[up] + d[up] * t;
            if (t >= 0.0f && t <= 1.0f && y >= -h && y <= h) {
                btVector3 n = o + d * t;
                n[up] = 0.0f;
                keep(ShapeRayHit{t, n / r});
            }
        }
    }
    keep(ray_ball(o, d, top, r));
    keep(ray_ball(o, d, bottom, r));
    return best;
}

// Slabs: the segment enters the box at the latest of its entries into the three slabs.
std::optional<ShapeRayHit> ray_box(const btBoxShape& s, const btVector3& o, const btVector3& d) {
    const btVector3 e = s.getHalfExtentsWithMargin();
    if (std::abs(o.x()) <= e.x() && std::abs(o.y()) <= e.y() && std::abs(o.z()) <= e.z()) return std::nullopt;
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar side = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0f) {
            if (std::abs(o[i]) > e[i]) return std::nullopt;  // parallel to the slab, outside it
            continue;
        }
        btScalar t0 = (-e[i] - o[i]) / d[i], t1 = (e[i] - o[i]) / d[i];
        btScalar face = -1.0f;
        if (t0 > t1) {
            std::swap(t0, t1);
            face = 1.0f;
        }
        if (t0 > enter) {
            enter = t0;
            axis = i;
            side = face;
        }
        leave = std::min(leave, t1);
    }
    if (axis < 0 || enter > leave || enter < 0.0f || enter > 1.0f) return std::nullopt;
    btVector3 n(0, 0, 0);
    n[axis] = side;
    return ShapeRayHit{enter, n};
}

// What a ray does at each box it reaches: the closed-form shapes of RayShapes.h in place of
// Bullet's iterative cast wherever they apply. A callback of Bullet's broadphase, for a
// broadphase the walk below does not know.
struct RayWalk : btBroadphaseRayCallback {
    RayWalk(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : from(from), to(to), result(result) {}
    // What Bullet's own walk of its boxes reads.
    void prepare_for_bullets_walk() {
        btVector3 dir = to - from;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (result.m_closestHitFraction == 0.0f) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape& shape = *object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        if (!solves(shape)) {
            btCollisionWorld::rayTestSingle(btTransform(btMatrix3x3::getIdentity(), from),
                                            btTransform(btMatrix3x3::getIdentity(), to), object, &shape, pose, result);
            return true;
        }
        const btTransform to_local = pose.inverse();
        const std::optional<ShapeRayHit> hit = ray_shape(shape, to_local * from, to_local * to);
        if (hit && hit->fraction < result.m_closestHitFraction) {
            btCollisionWorld::LocalRayResult found(object, nullptr, pose.getBasis() * hit->normal, hit->fraction);
            result.addSingleResult(found, true);
        }
        return true;
    }
    btVector3 from, to;
    btCollisionWorld::RayResultCallback& result;
};

// The segment from + d * t, t in [0, 1], worked out once for the walk: the reciprocal of each
// component of d (0 for an axis it does not move along).
struct Segment {
    btVector3 from, d, inverse;
    explicit Segment(const btVector3& a, const btVector3& b) : from(a), d(b - a) {
        for (int i = 0; i < 3; ++i) inverse[i] = d[i] == 0.0f ? 0.0f : 1.0f / d[i];
    }
};

// Where the segment enters the box before `limit`, or false if it misses it there.
bool enters(const btDbvtVolume& box, const Segment& s, btScalar limit, btScalar& enter) {
    btScalar t0 = 0.0f, t1 = limit;
    for (int i = 0; i < 3; ++i) {
        const btScalar lo = box.Mins()[i], hi = box.Maxs()[i];
        if (s.d[i] == 0.0f) {
            if (s.from[i] < lo || s.from[i] > hi) return false;
            continue;
        }
        btScalar a = (lo - s.from[i]) * s.inverse[i], b = (hi - s.from[i]) * s.inverse[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    enter = t0;
    return true;
}

struct Pending {
    const btDbvtNode* node;
    btScalar enter;
};

// Bullet's own walk of its box trees visits every box along the whole segment, however near
// the first hit; this one goes to the nearer child first and skips the boxes that begin beyond
// the nearest hit so far (a callback that keeps every hit keeps its fraction at 1 and sees all).
// False once a hit at the very start ends the search.
bool walk_nearest_first(const btDbvt& tree, RayWalk& walk, std::vector<Pending>& stack) {
    const Segment segment(walk.from, walk.to);
    btScalar t;
    stack.clear();
    if (tree.m_root && enters(tree.m_root->volume, segment, walk.result.m_closestHitFraction, t))
        stack.push_back({tree.m_root, t});
    while (!stack.empty()) {
        const Pending p = stack.back();
        stack.pop_back();
        const btScalar limit = walk.result.m_closestHitFraction;
        if (p.enter > limit) continue;
        if (p.node->isleaf()) {
            if (!walk.process(static_cast<const btBroadphaseProxy*>(p.node->data))) return false;
            continue;
        }
        btScalar t0 = 0.0f, t1 = 0.0f;
        const btDbvtNode* child0 = p.node->childs[0];
        const btDbvtNode* child1 = p.node->childs[1];
        const bool hit0 = enters(child0->volume, segment, limit, t0);
        const bool hit1 = enters(child1->volume, segment, limit, t1);
        // The farther one goes on the stack first, so that the nearer is taken next.
        if (hit0 && hit1) {
            const bool first_nearer = t0 <= t1;
            stack.push_back(first_nearer ? Pending{child1, t1} : Pending{child0, t0});
            stack.push_back(first_nearer ? Pending{child0, t0} : Pending{child1, t1});
        } else if (hit0) {
            stack.push_back({child0, t0});
        } else if (hit1) {
            stack.push_back({child1, t1});
        }
    }
    return true;
}

}  // namespace

void ray_test(btCollisionWorld& world, const btVector3& from, const btVector3& to,
              btCollisionWorld::RayResultCallback& result) {
    RayWalk walk(from, to, result);
    auto* boxes = dynamic_cast<btDbvtBroadphase*>(world.getBroadphase());
    if (!boxes) {
        walk.prepare_for_bullets_walk();
        world.getBroadphase()->rayTest(from, to, walk);
        return;
    }
    thread_local std::vector<Pending> stack;  // kept: a ray allocates nothing once it has grown
    // The fixed colliders' tree, then the moving ones', the second bounded by the first's hits.
    if (walk_nearest_first(boxes->m_sets[1], walk, stack)) walk_nearest_first(boxes->m_sets[0], walk, stack);
}

bool solves(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
        case CAPSULE_SHAPE_PROXYTYPE:
        case BOX_SHAPE_PROXYTYPE: return true;
        default: return false;
    }
}

std::optional<ShapeRayHit> ray_shape(const btCollisionShape& shape, const btVector3& from, const btVector3& to) {
    const btVector3 d = to - from;
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: return ray_sphere(static_cast<const btSphereShape&>(shape), from, d);
        case CAPSULE_SHAPE_PROXYTYPE: return ray_capsule(static_cast<const btCapsuleShape&>(shape), from, d);
        case BOX_SHAPE_PROXYTYPE: return ray_box(static_cast<const btBoxShape&>(shape), from, d);
        default: return std::nullopt;
    }
}

}  // namespace cs
