/*
 * Builds low-poly meshes for the round shapes and hands box and plane to `Mesh::primitive`.
 * `make_shape` picks the detail, and `sphere_like` or a small table gives a profile of rings that
 * `revolve` sweeps round the y axis. `shape_named` turns a name into the enum value to pass in.
 */
#include "app/desktop/Shapes.h"

#include <cmath>
#include <numbers>

namespace cs::desktop {

namespace {

// A surface of revolution about y: rings of (radius, height) from bottom to top, closed by
// the first and last ring when their radius is 0.
Mesh revolve(const Vec2* rings, int ring_count, int sides) {
    Mesh m;
    const Color white{1.0f};
    for (int r = 0; r < ring_count; ++r)
        for (int s = 0; s <= sides; ++s) {
            // `s` runs to `sides` inclusive, so the last column repeats the first one's position
            // with u = 1 instead of 0. Sharing one column would squeeze the whole texture
            // backwards into the last side.
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / sides;
            m.vertices.push_back({rings[r].x * std::cos(a), rings[r].y, rings[r].x * std::sin(a)});
            m.colors.push_back(white);
            m.uv.push_back({static_cast<float>(s) / sides, static_cast<float>(r) / static_cast<float>(ring_count - 1)});
        }
    for (int r = 0; r + 1 < ring_count; ++r)
        for (int s = 0; s < sides; ++s) {
            // Rings hold sides + 1 vertices. With 6 sides, r = 1 and s = 2 give a = 9, b = 10 and,
            // one ring up, c = 16, d = 17.
            const int a = r * (sides + 1) + s, b = a + 1, c = a + sides + 1, d = c + 1;
            m.triangles.insert(m.triangles.end(), {a, c, b, b, c, d});
        }
    m.version = 1;
    return m;
}

Mesh sphere_like(float radius, float half_straight, int stacks, int sides) {
    // Half the stacks round each cap; the straight middle (a capsule's) sits between them.
    Vec2 rings[32];
    int n = 0;
    for (int i = 0; i <= stacks; ++i) {
        const float t = std::numbers::pi_v<float> * (static_cast<float>(i) / stacks - 0.5f);
        const float shift = i * 2 < stacks ? -half_straight : half_straight;
        // The middle ring is doubled for a capsule, which makes the straight wall: 8 stacks give
        // 10 rings. `rings` has room for 32, so a capsule can have at most 30 stacks.
        if (i * 2 == stacks && half_straight > 0.0f) {
            rings[n++] = {radius, -half_straight};
            rings[n++] = {radius, half_straight};
            continue;
        }
        rings[n++] = {radius * std::cos(t), radius * std::sin(t) + shift};
    }
    return revolve(rings, n, sides);
}

}  // namespace

Mesh make_shape(Shape shape, bool coarse) {
    const int sides = coarse ? 6 : 12, stacks = coarse ? 4 : 8;
    switch (shape) {
        case Shape::box: return Mesh::primitive("box");
        case Shape::plane: return Mesh::primitive("plane");
        case Shape::sphere: return sphere_like(0.5f, 0.0f, stacks, sides);
        case Shape::capsule: return sphere_like(0.35f, 0.15f, stacks, sides);
        case Shape::cylinder: {
            // The rings of radius 0 close the ends as flat discs.
            const Vec2 rings[] = {{0.0f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0.0f, 0.5f}};
            return revolve(rings, 4, sides);
        }
        case Shape::count: break;
    }
    return Mesh::primitive("box");
}

Shape shape_named(std::string_view name) {
    if (name == "sphere") return Shape::sphere;
    if (name == "capsule") return Shape::capsule;
    if (name == "cylinder") return Shape::cylinder;
    if (name == "plane") return Shape::plane;
    return Shape::box;
}

}  // namespace cs::desktop
