#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace cs {

// Triangle mesh data in the owner's local space: positions, colours, texture coordinates and
// triangle indices (three per triangle). Arrays are handed over by swap, so a caller that keeps
// its buffers and swaps them back each frame allocates nothing.
class Mesh {
public:
    std::vector<Vec3> vertices;
    std::vector<Color> colors;
    std::vector<Vec2> uv;
    std::vector<int> triangles;

    void clear() {
        vertices.clear();
        colors.clear();
        uv.clear();
        triangles.clear();
        ++version;
    }
    // Bumped by every change a renderer must upload.
    std::uint64_t version = 0;
    void mark_changed() { ++version; }

    // Primitive shapes of unit size centred on the origin: "box", "plane" (1 x 1 in x/z, facing +y).
    static Mesh primitive(const std::string& name);
};

}  // namespace cs
