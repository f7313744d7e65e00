/*
 * Builds the primitive shapes as plain vertex, colour, uv and index arrays, all white and within
 * half a unit of the origin. Plane and box are put together from separate quads, the grid from
 * shared corners. A name that matches no shape yields a mesh without vertices.
 */
#include "platform/render/Mesh.h"

namespace cs {

Mesh Mesh::primitive(const std::string& name) {
    Mesh m;
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        const int base = static_cast<int>(m.vertices.size());
        for (const Vec3& p : {a, b, c, d}) {
            m.vertices.push_back(p);
            m.colors.push_back(white);
        }
        m.uv.insert(m.uv.end(), {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}});
        // The order a, c, b makes the right-hand normal point out of the shape: the plane's
        // corners give +y.
        m.triangles.insert(m.triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    };
    const float h = 0.5f;
    if (name == "plane") {
        quad({-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h});
    } else if (name == "grid") {
        // Shared corners: every vertex is one point of the surface, for effects that pick vertices.
        constexpr int cells = 8;
        for (int x = 0; x <= cells; ++x)
            for (int z = 0; z <= cells; ++z) {
                const float u = static_cast<float>(x) / cells;
                const float v = static_cast<float>(z) / cells;
                m.vertices.push_back({u - h, 0.0f, v - h});
                m.colors.push_back(white);
                m.uv.push_back({u, v});
            }
        for (int x = 0; x < cells; ++x)
            for (int z = 0; z < cells; ++z) {
                // Vertices were pushed z first, 9 to a column, so x = 1, z = 2 is vertex 11 and
                // its neighbour in x is 20.
                const int a = x * (cells + 1) + z;
                const int b = a + cells + 1;
                m.triangles.insert(m.triangles.end(), {a, a + 1, b, b, a + 1, b + 1});
            }
    } else if (name == "box") {
        // Each face has its own four corners, 24 vertices in all, so uv runs 0 to 1 on every side.
        quad({-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h});  // back
        quad({h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h});      // front
        quad({-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h});  // left
        quad({h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h});      // right
        quad({-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h});      // top
        quad({-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h});  // bottom
    }
    m.version = 1;
    return m;
}

}  // namespace cs
