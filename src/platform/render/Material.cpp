/*
 * Checks, reads and writes a material as a plain name, so a name that is_known does not list is
 * reported when checked.
 */
#include "platform/render/Material.h"

#include "platform/core/Value.h"

namespace cs {

std::optional<std::string> FieldCodec<Material>::check(const Value& v) {
    if (v.is_null()) return std::nullopt;
    if (!v.is_string()) return expect_kind(v, false, "a material name");
    // An empty name passes like null: both mean no material, and encode writes the same Value()
    // for either.
    if (v.as_string().empty() || Material::is_known(v.as_string())) return std::nullopt;
    return "unknown material \"" + v.as_string() +
           "\" (expected \"lightning\", \"building\", \"crossing\" or \"kerb\")";
}

Material FieldCodec<Material>::decode(const Value& v, RefResolver&) {
    return v.is_null() ? Material{} : Material{v.as_string()};
}

void FieldCodec<Material>::encode(const Material& m, Value& out) { out = m ? Value(m.name) : Value(); }

}  // namespace cs
