#pragma once

#include <optional>
#include <string>

#include "platform/core/Register.h"

namespace cs {

// A named way of drawing a mesh, chosen by the scene. Data only: the desktop front-end knows
// how each one draws. Known materials:
//   "lightning"  unlit, additive, both faces; the vertex colour, brightest along the middle of
//                a ribbon (v = 0.5) and fading toward its edges (v = 0 and v = 1).
//   "building"   a box drawn as a building in its colour: windows, ledges and a door on its
//                sides, a parapet and a roof on top, one of a few kinds picked by where it stands.
//   "crossing"   a box or plane drawn as a pedestrian crossing: white stripes across its x axis.
//   "kerb"       a box drawn as a pavement: kerb stones along its top edges, paving joints.
// The patterns are worked out per pixel from the shape's own size in metres; they add no
// geometry and no colliders.
// An empty material draws the renderer's own colour, lit (or unlit when it is emissive).
struct Material {
    std::string name;

    explicit operator bool() const { return !name.empty(); }
    friend bool operator==(const Material&, const Material&) = default;

    static bool is_known(const std::string& name) {
        return name == "lightning" || name == "building" || name == "crossing" || name == "kerb";
    }
};

template <>
struct FieldCodec<Material> {
    static const char* kind() { return "material"; }
    static std::optional<std::string> check(const Value& v);
    static Material decode(const Value& v, RefResolver&);
    static void encode(const Material& m, Value& out);
};

}  // namespace cs
