#include "platform/render/MeshRenderer.h"

#include "platform/core/Registry.h"

namespace cs {

CS_REGISTER(MeshRenderer) {
    cls.field("mesh", &MeshRenderer::mesh)
        .field("color", &MeshRenderer::color)
        .field("emissive", &MeshRenderer::emissive)
        .field("material", &MeshRenderer::material);
}

}  // namespace cs
