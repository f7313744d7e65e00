#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace cs {

// Triangle mesh data in the owner's local space: positions, colours, texture coordinates and
// triangle indices (three per triangle).
class Mesh {
public:
    std::vector<Vec3> vertices;
    std::vector<Color> colors;
    std::vector<Vec2> uv;
    std::vector<int> triangles;

    // Drops all data; the storage is kept, so refilling to the same size allocates nothing.
    void clear() {
        vertices.clear();
        colors.clear();
        uv.clear();
        triangles.clear();
        ++version;
    }

    // Copy a caller's buffer into the mesh's own array. The array keeps its storage, so a caller
    // that hands over buffers of an unchanged size every frame allocates nothing.
    void set_vertices(const std::vector<Vec3>& from) { copy_into(vertices, from); }
    void set_colors(const std::vector<Color>& from) { copy_into(colors, from); }
    void set_uv(const std::vector<Vec2>& from) { copy_into(uv, from); }
    void set_triangles(const std::vector<int>& from) { copy_into(triangles, from); }

    // Bumped by every change a renderer must upload.
    std::uint64_t version = 0;
    void mark_changed() { ++version; }

    // Primitive shapes of unit size centred on the origin: "box", "plane" (1 x 1 in x/z, facing +y)
    // and "grid" (the plane in 8 x 8 cells, 81 vertices).
    static Mesh primitive(const std::string& name);
    static bool is_primitive(const std::string& name) { return name == "box" || name == "plane" || name == "grid"; }

private:
    template <class T>
    void copy_into(std::vector<T>& into, const std::vector<T>& from) {
        into.assign(from.begin(), from.end());
        ++version;
    }
};

}  // namespace cs
