#pragma once

#include <optional>
#include <string>

#include "platform/core/Registry.h"

namespace cs {

// A named way of drawing a mesh, chosen by the scene. Data only: the desktop front-end knows
// how each one draws. Known materials:
//   "lightning"  unlit, additive, both faces; the vertex colour, brightest along the middle of
//                a ribbon (v = 0.5) and fading toward its edges (v = 0 and v = 1).
// An empty material draws the renderer's own colour, lit (or unlit when it is emissive).
struct Material {
    std::string name;

    explicit operator bool() const { return !name.empty(); }
    friend bool operator==(const Material&, const Material&) = default;

    static bool is_known(const std::string& name) { return name == "lightning"; }
};

template <>
struct FieldCodec<Material> {
    static const char* kind() { return "material"; }
    static std::optional<std::string> check(const Value& v) {
        if (v.is_null()) return std::nullopt;
        if (!v.is_string()) return expect_kind(v, false, "a material name");
        if (v.as_string().empty() || Material::is_known(v.as_string())) return std::nullopt;
        return "unknown material \"" + v.as_string() + "\" (expected \"lightning\")";
    }
    static Material decode(const Value& v, RefResolver&) { return v.is_null() ? Material{} : Material{v.as_string()}; }
    static Value encode(const Material& m) { return m ? Value(m.name) : Value(); }
};

}  // namespace cs
