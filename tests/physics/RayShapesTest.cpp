#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "platform/physics/RayShapes.h"

namespace {

// Signed distance from a point to each shape (in its own frame): the independent answer the
// closed forms are checked against.
float distance_to(const btCollisionShape& shape, const btVector3& p) {
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: return p.length() - static_cast<const btSphereShape&>(shape).getRadius();
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(shape);
            const btScalar h = c.getHalfHeight();
            return (p - btVector3(0, btClamped(p.y(), -h, h), 0)).length() - c.getRadius();
        }
        default: {
            const btVector3 q = p.absolute() - static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            const btVector3 out(std::max(q.x(), 0.0f), std::max(q.y(), 0.0f), std::max(q.z(), 0.0f));
            return out.length() + std::min(std::max(q.x(), std::max(q.y(), q.z())), 0.0f);
        }
    }
}

// Where a segment first enters a shape, found by walking it in small steps.
std::optional<float> march(const btCollisionShape& shape, const btVector3& a, const btVector3& b) {
    if (distance_to(shape, a) <= 0.0f) return std::nullopt;
    constexpr int steps = 8000;
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        if (distance_to(shape, a + (b - a) * t) <= 0.0f) return t;
    }
    return std::nullopt;
}

// The three shapes, each also a little grown and a little shrunk.
struct Shapes {
    std::vector<std::unique_ptr<btCollisionShape>> exact, grown, shrunk;
};

Shapes shapes(float by = 0.01f) {
    Shapes s;
    for (float d : {0.0f, by, -by}) {
        auto& out = d == 0.0f ? s.exact : d > 0.0f ? s.grown : s.shrunk;
        out.push_back(std::make_unique<btSphereShape>(0.7f + d));
        out.push_back(std::make_unique<btCapsuleShape>(0.4f + d, 1.2f));
        out.push_back(std::make_unique<btBoxShape>(btVector3(1.5f + d, 0.5f + d, 0.8f + d)));
    }
    return s;
}

// Random segments against each shape: the closed forms find the entry that walking the segment
// finds, on the surface, with the surface's normal. A segment that only grazes the shape (the
// grown and shrunk shapes disagree on it) may fall either way.
TEST(RayShapes, find_the_entry_a_walk_along_the_segment_finds) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-3.0f, 3.0f);
    Shapes all = shapes();
    int hits = 0, grazes = 0;
    for (std::size_t k = 0; k < all.exact.size(); ++k) {
        const btCollisionShape& shape = *all.exact[k];
        for (int i = 0; i < 1000; ++i) {
            const btVector3 a(u(rng), u(rng), u(rng)), b(u(rng), u(rng), u(rng));
            if (march(*all.grown[k], a, b).has_value() != march(*all.shrunk[k], a, b).has_value()) {
                ++grazes;
                continue;
            }
            const std::optional<float> want = march(shape, a, b);
            const auto got = cs::ray_shape(shape, a, b);
            ASSERT_EQ(got.has_value(), want.has_value()) << "shape " << shape.getShapeType() << " case " << i;
            if (!got) continue;
            ++hits;
            EXPECT_NEAR(got->fraction, *want, 2e-4f) << "case " << i;
            const btVector3 p = a + (b - a) * got->fraction;
            EXPECT_NEAR(distance_to(shape, p), 0.0f, 1e-4f) << "case " << i;
            const float e = 1e-3f;
            const btVector3 gradient(
                distance_to(shape, p + btVector3(e, 0, 0)) - distance_to(shape, p - btVector3(e, 0, 0)),
                distance_to(shape, p + btVector3(0, e, 0)) - distance_to(shape, p - btVector3(0, e, 0)),
                distance_to(shape, p + btVector3(0, 0, e)) - distance_to(shape, p - btVector3(0, 0, e)));
            EXPECT_GT(got->normal.dot(gradient.normalized()), 0.99f) << "case " << i;
            EXPECT_NEAR(got->normal.length(), 1.0f, 1e-4f);
        }
    }
    EXPECT_GT(hits, 300);    // the cases reach the shapes, not only the air around them
    EXPECT_LT(grazes, 100);  // and most are clear hits or misses
}

// A segment that starts inside a shape hits nothing, as in Bullet; one that ends before the
// surface or points away misses.
TEST(RayShapes, inside_short_and_away_miss) {
    struct Case {
        btVector3 from, to;
    };
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}},        // from the centre
        {{0.3f, 0.1f, 0}, {10, 0, 0}},  // from inside, off centre
        {{-5, 0, 0}, {-2, 0, 0}},       // ends short of the surface
        {{-5, 0, 0}, {-10, 0, 0}},      // points away
        {{-5, 3, 0}, {5, 3, 0}},        // passes above
    };
    for (auto& shape : shapes().exact)
        for (const Case& c : cases)
            EXPECT_FALSE(cs::ray_shape(*shape, c.from, c.to).has_value())
                << "shape " << shape->getShapeType() << " from " << c.from.x() << "," << c.from.y();
}

// Head-on hits where the answer is known exactly.
TEST(RayShapes, head_on_hits_land_on_the_surface) {
    struct Case {
        btCollisionShape* shape;
        btVector3 from, to;
        float fraction;
        btVector3 normal;
    };
    btSphereShape ball(1.0f);
    btCapsuleShape pill(0.5f, 2.0f);  // ends at y = +-1, caps to +-1.5
    btBoxShape brick(btVector3(1, 2, 3));
    const Case cases[] = {
        {&ball, {-5, 0, 0}, {5, 0, 0}, 0.4f, {-1, 0, 0}},
        {&pill, {0, 5, 0}, {0, -5, 0}, 0.35f, {0, 1, 0}},         // into the top cap
        {&pill, {-5, 0.5f, 0}, {5, 0.5f, 0}, 0.45f, {-1, 0, 0}},  // into the side
        {&brick, {0, 0, 10}, {0, 0, -10}, 0.35f, {0, 0, 1}},
        {&brick, {0, -6, 0}, {0, 6, 0}, 1.0f / 3.0f, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        const auto hit = cs::ray_shape(*c.shape, c.from, c.to);
        ASSERT_TRUE(hit.has_value()) << c.shape->getShapeType();
        EXPECT_NEAR(hit->fraction, c.fraction, 1e-5f);
        EXPECT_NEAR((hit->normal - c.normal).length(), 0.0f, 1e-5f);
    }
}

}  // namespace

// Bullet's walk of every box along the segment, each shape answered by the closed forms: the
// nearest of all the hits.
struct WholeWalk : btBroadphaseRayCallback {
    WholeWalk(const btVector3& a, const btVector3& b) : from(a), to(b) {
        btVector3 dir = (b - a).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = dir.dot(b - a);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btTransform local = o->getWorldTransform().inverse();
        if (auto hit = cs::ray_shape(*o->getCollisionShape(), local * from, local * to); hit && hit->fraction < nearest)
            nearest = hit->fraction;
        return true;
    }
    btVector3 from, to;
    btScalar nearest = 1.0f;
};

// A crowded world, some of it settled into the broadphase's tree of resting boxes and some
// moving: the walk that takes nearer boxes first and stops at the nearest hit finds the hit
// that a walk of every box along the segment finds.
TEST(RayShapes, world_ray_finds_the_hit_a_whole_walk_finds) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    const Shapes kinds = shapes();
    std::mt19937 random(11);
    std::uniform_real_distribution<float> spread(-30.0f, 30.0f), turn(-3.0f, 3.0f);
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (int i = 0; i < 400; ++i) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(kinds.exact[static_cast<std::size_t>(i) % kinds.exact.size()].get());
        o->setWorldTransform(btTransform(btQuaternion(turn(random), turn(random), turn(random)),
                                         btVector3(spread(random), spread(random), spread(random))));
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
    }
    for (int i = 0; i < 4; ++i) world.performDiscreteCollisionDetection();  // most move to the resting tree
    for (std::size_t i = 0; i < objects.size(); i += 7) {                   // and a few move again
        objects[i]->getWorldTransform().getOrigin() += btVector3(0.5f, 0.0f, 0.0f);
        world.updateSingleAabb(objects[i].get());
    }
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        const btVector3 from(spread(random), spread(random), spread(random));
        const btVector3 to(spread(random), spread(random), spread(random));
        btCollisionWorld::ClosestRayResultCallback ours(from, to);
        cs::ray_test(world, from, to, ours);
        WholeWalk whole(from, to);
        broadphase.rayTest(from, to, whole);
        ASSERT_EQ(ours.hasHit(), whole.nearest < 1.0f) << "segment " << i;
        if (!ours.hasHit()) continue;
        ++hits;
        EXPECT_EQ(ours.m_closestHitFraction, whole.nearest) << "segment " << i;
    }
    EXPECT_GT(hits, 300) << "the segments cross the crowd";
}
