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
        m.triangles.insert(m.triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    };
    const float h = 0.5f;
    if (name == "plane") {
        quad({-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h});
    } else if (name == "box") {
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
