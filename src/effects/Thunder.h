#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "effects/ThunderStrike.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

class ThunderGenerator;

// A lightning bolt: every frame its generator (on the same object) moves the strikes, and the
// bolt turns each strike into a camera-facing ribbon, all strikes in one mesh, and colours its
// light. Its buffers are made only when the counts change; otherwise they are rewritten in place,
// and only the parts whose dirty flag is set.
class Thunder : public cs::Component {
public:
    cs::Material oThunderMaterial;
    std::int32_t iThunderNBStrike = 10;
    std::int32_t iThunderNbSection = 10;
    float fThunderThickness = 0.5f;  // half-width of a ribbon
    cs::Color oThunderColor{1.0f, 1.0f, 1.0f, 1.0f};
    float fLightIntensity = 1.0f;

    cs::Ref<cs::MeshFilter> oMeshFilter;
    cs::Ref<cs::MeshRenderer> oMeshRenderer;
    cs::Ref<cs::Mesh> oMeshFromMeshFilter;
    cs::Ref<cs::Light> oLight;
    std::int32_t m_iNbVertexNeeded = 0;
    std::int32_t m_iNbTriangleNeeded = 0;  // triangle indices, three per triangle
    std::vector<cs::Vec3> vertices;
    std::vector<cs::Color> colors;
    std::vector<cs::Vec2> uv;
    std::vector<std::int32_t> oTriangles;
    std::shared_ptr<std::vector<ThunderStrike>> oThunderStrikeArray;
    cs::Ref<ThunderGenerator> oThunderGenerator;
    bool bUpdateColor = false;
    bool bUpdateUV = false;
    bool bUpdateVertices = false;
    bool bUpdateAll = false;
    std::int32_t iOldThunderNBStrike = 0;
    std::int32_t iOldThunderNbSection = 0;
    float fOldThunderThickness = 0.0f;
    cs::Color oOldThunderColor{0.0f, 0.0f, 0.0f, 0.0f};

    void on_start() override;
    void on_frame() override;

    void UpdateNbStrike();
    void UpdateAllMeshArray();
    void UpdateTriangles();
    void UpdateVertices();
    void UpdateColor();
    void UpdateUV();

private:
    // The strikes the mesh covers: the first iThunderNBStrike of the array.
    std::size_t strike_count() const;
    void place_at_world_origin();
};
