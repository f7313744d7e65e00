/*
 * Registers the renderer's fields by name and has the engine's draw list take it in on enable and
 * drop it on disable; the list keeps its model matrix.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/render/DrawList.h"

namespace cs {

CS_REGISTER(MeshRenderer) {
    cls.field("mesh", &MeshRenderer::mesh)
        .field("color", &MeshRenderer::color)
        .field("emissive", &MeshRenderer::emissive)
        .field("material", &MeshRenderer::material);
}

void MeshRenderer::on_enable() { engine().draw_list().add(*this); }

void MeshRenderer::on_disable() { engine().draw_list().remove(*this); }

}  // namespace cs
