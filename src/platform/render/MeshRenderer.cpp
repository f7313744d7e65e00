/*
 * Registers the renderer's fields, with a check that limits `mesh` to the built-in shape names,
 * and puts the renderer in the engine's draw list while it is enabled.
 */
#include "platform/render/MeshRenderer.h"
#include "platform/core/Value.h"
#include "platform/core/World.h"

#include "platform/core/Registry.h"
#include "platform/render/DrawList.h"

namespace cs {

bool MeshRenderer::is_shape(const std::string& name) {
    return name == "box" || name == "sphere" || name == "capsule" || name == "cylinder" || name == "plane";
}

CS_REGISTER(MeshRenderer) {
    // The check below is set on fields.back(), so this field must be the last one registered at
    // that point; adding `color` first would put the check on the wrong field.
    cls.field("mesh", &MeshRenderer::mesh);
    // A shape's name, never a path: a misspelt or made-up one is refused when the file loads.
    cls.info().fields.back().check = [](const Value& v) -> std::optional<std::string> {
        if (!v.is_string()) return expect_kind(v, false, "a string");
        if (MeshRenderer::is_shape(v.as_string())) return std::nullopt;
        const std::string& name = v.as_string();
        // Long names are cut in the message: one of 100 characters shows its first 64 and "...".
        return "unknown shape \"" + (name.size() > 64 ? name.substr(0, 64) + "..." : name) +
               "\" (expected box, sphere, capsule, cylinder or plane)";
    };
    cls.field("color", &MeshRenderer::color)
        .field("emissive", &MeshRenderer::emissive)
        .field("material", &MeshRenderer::material);
}

void MeshRenderer::on_enable() { engine().draw_list().add(*this); }

void MeshRenderer::on_disable() { engine().draw_list().remove(*this); }

}  // namespace cs
