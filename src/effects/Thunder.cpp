#include "effects/Thunder.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "effects/ThunderGenerator.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace {

// Squared distance under which two colours count as the same: 0.00001 squared.
constexpr float colour_change_threshold = 9.9999994e-11f;
// A side vector this short has no direction: the strike is drawn with zero width.
constexpr float side_min_length = 0.00001f;

// The first point gives 0 and the last 1: of 5 points, j = 2 gives 0.5. A lone point gives 0
// instead of dividing by zero.
float fraction_along(int j, int n) { return n > 1 ? static_cast<float>(j) / static_cast<float>(n - 1) : 0.0f; }

}  // namespace

CS_REGISTER(Thunder) {
    cls.field("oThunderMaterial", &Thunder::oThunderMaterial)
        .field("iThunderNBStrike", &Thunder::iThunderNBStrike)
        .field("iThunderNbSection", &Thunder::iThunderNbSection)
        .field("fThunderThickness", &Thunder::fThunderThickness)
        .field("oThunderColor", &Thunder::oThunderColor)
        .field("fLightIntensity", &Thunder::fLightIntensity)
        .field("oMeshFilter", &Thunder::oMeshFilter)
        .field("oMeshRenderer", &Thunder::oMeshRenderer)
        .field("oLight", &Thunder::oLight)
        .field("m_iNbVertexNeeded", &Thunder::m_iNbVertexNeeded)
        .field("m_iNbTriangleNeeded", &Thunder::m_iNbTriangleNeeded)
        .field("oThunderGenerator", &Thunder::oThunderGenerator)
        .field("bUpdateColor", &Thunder::bUpdateColor)
        .field("bUpdateUV", &Thunder::bUpdateUV)
        .field("bUpdateVertices", &Thunder::bUpdateVertices)
        .field("bUpdateAll", &Thunder::bUpdateAll)
        .field("iOldThunderNBStrike", &Thunder::iOldThunderNBStrike)
        .field("iOldThunderNbSection", &Thunder::iOldThunderNbSection)
        .field("fOldThunderThickness", &Thunder::fOldThunderThickness)
        .field("oOldThunderColor", &Thunder::oOldThunderColor);
}

void Thunder::on_start() {
    oThunderGenerator = object().component_ref<ThunderGenerator>();
    if (!oMeshFilter) {
        oMeshFilter = object().add_component<cs::MeshFilter>().ref_to<cs::MeshFilter>();
        oMeshFromMeshFilter = oMeshFilter->mesh_ref();
    }
    // A mesh filter that was already assigned skips the block above, so its mesh is fetched here.
    if (!oMeshFromMeshFilter) oMeshFromMeshFilter = oMeshFilter->mesh_ref();
    if (!oMeshRenderer) {
        oMeshRenderer = object().add_component<cs::MeshRenderer>().ref_to<cs::MeshRenderer>();
        // Only a renderer made here gets the material; one assigned beforehand keeps its own.
        oMeshRenderer->material = oThunderMaterial;
    }
    oLight = object().component_ref<cs::Light>();
    if (!oLight) oLight = object().add_component<cs::Light>().ref_to<cs::Light>();
    // The order matters: the strikes must exist before the buffers can be sized from them.
    UpdateNbStrike();
    UpdateAllMeshArray();
    oThunderGenerator->InitThunders();
    place_at_world_origin();
}

void Thunder::on_frame() {
    // A different strike or section count changes the size of the buffers and needs new strikes;
    // thickness and colour only need values rewritten in place.
    if (iOldThunderNBStrike == iThunderNBStrike && iOldThunderNbSection == iThunderNbSection) {
        if (fOldThunderThickness != fThunderThickness) bUpdateVertices = true;
        const cs::Color change = oOldThunderColor - oThunderColor;
        // Compares squared lengths to spare a square root. A change of 0.001 in one channel gives
        // 0.000001, well above the threshold.
        if (glm::dot(change, change) >= colour_change_threshold) bUpdateColor = true;
    } else {
        UpdateNbStrike();
        // Flagged before the generator runs: should it fail, the buffers still no longer fit the
        // strikes, and the next frame must remake them before writing into them.
        bUpdateAll = true;
        oThunderGenerator->InitThunders();
    }

    // Runs before the flags are read, so an update flag raised during this call takes effect in
    // the same frame.
    oThunderGenerator->UpdateThunders();

    // The full rebuild rewrites colours, UVs and vertices itself and clears their flags, so the
    // single updates are needed only without it.
    if (bUpdateAll) {
        UpdateAllMeshArray();
    } else {
        if (bUpdateColor) UpdateColor();
        if (bUpdateUV) UpdateUV();
        if (bUpdateVertices) UpdateVertices();
    }

    cs::Mesh& mesh = *oMeshFromMeshFilter;
    mesh.set_vertices(vertices);
    mesh.set_colors(colors);
    mesh.set_uv(uv);
    mesh.set_triangles(oTriangles);
}

// Records the new strike count but not the section count, which UpdateAllMeshArray records once
// the buffers fit; that call has to follow. A negative count makes no strikes.
void Thunder::UpdateNbStrike() {
    auto strikes = std::make_shared<std::vector<ThunderStrike>>();
    strikes->reserve(static_cast<std::size_t>(std::max(iThunderNBStrike, 0)));
    for (std::int32_t i = 0; i < iThunderNBStrike; ++i) strikes->emplace_back(iThunderNbSection);
    // The finished array replaces the old one whole, and the generator is told afterwards, when it
    // can find the new strikes.
    oThunderStrikeArray = std::move(strikes);
    oThunderGenerator->SetThunder(*this);
    iOldThunderNBStrike = iThunderNBStrike;
}

// m_iNbSection counts path points, not the gaps between them. One strike of 5 points needs 10
// vertices and, for its 4 quads, 24 indices.
void Thunder::UpdateAllMeshArray() {
    std::int32_t points = 0;
    std::int32_t indices = 0;
    for (std::size_t s = 0; s < strike_count(); ++s) {
        const std::int32_t n = (*oThunderStrikeArray)[s].m_iNbSection;
        points += n;
        // Without the max, a strike with no points would take 6 indices away from the others.
        indices += 6 * std::max(n - 1, 0);
    }
    m_iNbVertexNeeded = 2 * points;
    m_iNbTriangleNeeded = indices;

    const auto vertex_count = static_cast<std::size_t>(m_iNbVertexNeeded);
    vertices = std::vector<cs::Vec3>(vertex_count);
    colors = std::vector<cs::Color>(vertex_count);
    uv = std::vector<cs::Vec2>(vertex_count);
    oTriangles = std::vector<std::int32_t>(static_cast<std::size_t>(m_iNbTriangleNeeded));

    oMeshFromMeshFilter->clear();

    UpdateTriangles();
    UpdateVertices();
    UpdateColor();
    UpdateUV();

    bUpdateAll = false;
    iOldThunderNbSection = iThunderNbSection;
}

void Thunder::UpdateTriangles() {
    std::int32_t vertex_base = 0;
    std::size_t index_base = 0;
    for (std::size_t s = 0; s < strike_count(); ++s) {
        const std::int32_t n = (*oThunderStrikeArray)[s].m_iNbSection;
        for (std::int32_t k = 0; k + 1 < n; ++k) {
            // The left end of a quad is b and b + 1, the right end b + 2 and b + 3. For b = 0 the
            // triangles are 0, 1, 2 and 2, 1, 3, which share an edge and wind the same way.
            const std::int32_t b = vertex_base + 2 * k;
            const std::int32_t quad[6] = {b, b + 1, b + 2, b + 2, b + 1, b + 3};
            std::copy(std::begin(quad), std::end(quad), oTriangles.begin() + static_cast<std::ptrdiff_t>(index_base));
            index_base += 6;
        }
        // Skips the strike's last pair as well, so that no quad joins one strike to the next.
        vertex_base += 2 * n;
    }
}

void Thunder::UpdateVertices() {
    // Looked up once for all strikes: nothing can move the camera in between, and finding it
    // walks the whole scene.
    const cs::Camera* camera = cs::Camera::main(engine());
    if (!camera) throw cs::PlatformError("no main camera to face the lightning of '" + object().path() + "'");
    const cs::Vec3 eye = camera->object().position();

    std::size_t vertex = 0;
    for (std::size_t s = 0; s < strike_count(); ++s) {
        const ThunderStrike& strike = (*oThunderStrikeArray)[s];
        const auto n = static_cast<std::size_t>(strike.m_iNbSection);
        if (n == 0) continue;
        const cs::Vec3& first = strike.m_vPathPointArray.front();
        const cs::Vec3& last = strike.m_vPathPointArray[n - 1];

        // One side vector per strike, from its chord, so the ribbon stays flat.
        cs::Vec3 side = glm::cross(first - eye, first - last);
        const float length = glm::length(side);
        side = length > side_min_length ? side / length : cs::Vec3(0.0f);
        const float half_width =
            strike.m_fParticularThicknees == -1.0f ? fThunderThickness : strike.m_fParticularThicknees;

        for (std::size_t j = 0; j < n; ++j) {
            const cs::Vec3& point = strike.m_vPathPointArray[j];
            vertices[vertex++] = point - side * half_width;
            vertices[vertex++] = point + side * half_width;
        }
    }
    bUpdateVertices = false;
    fOldThunderThickness = fThunderThickness;
}

void Thunder::UpdateColor() {
    std::fill(colors.begin(), colors.end(), oThunderColor);
    oLight->color = oThunderColor;
    bUpdateColor = false;
    // The comparison colour moves only here, so a slow fade in steps below the threshold adds up
    // until it is large enough to be applied.
    oOldThunderColor = oThunderColor;
}

void Thunder::UpdateUV() {
    std::size_t vertex = 0;
    for (std::size_t s = 0; s < strike_count(); ++s) {
        const std::int32_t n = (*oThunderStrikeArray)[s].m_iNbSection;
        for (std::int32_t j = 0; j < n; ++j) {
            // u runs along the strike and v across it: 3 points give u = 0, 0.5 and 1, each with v
            // = 0 on one edge and 1 on the other.
            const float u = fraction_along(j, n);
            uv[vertex++] = {u, 0.0f};
            uv[vertex++] = {u, 1.0f};
        }
    }
    bUpdateUV = false;
}

std::size_t Thunder::strike_count() const {
    if (!oThunderStrikeArray) return 0;
    // The setting can change before the array is remade, so the smaller count keeps the loops
    // inside the array. A negative setting becomes 0 first, as the cast would otherwise make it
    // huge.
    return std::min(oThunderStrikeArray->size(), static_cast<std::size_t>(std::max(iThunderNBStrike, 0)));
}

// Mesh coordinates are world coordinates: the object's own transform must add nothing.
void Thunder::place_at_world_origin() {
    cs::SceneObject& self = object();
    self.set_position(cs::Vec3(0.0f));
    self.set_rotation(cs::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    cs::Vec3 scale(1.0f);
    if (const cs::SceneObject* parent = self.parent()) {
        const cs::Mat4 m = parent->local_to_world();
        const cs::Vec3 parent_scale{glm::length(cs::Vec3(m[0])), glm::length(cs::Vec3(m[1])),
                                    glm::length(cs::Vec3(m[2]))};
        for (int axis = 0; axis < 3; ++axis)
            if (parent_scale[axis] > 0.0f) scale[axis] = 1.0f / parent_scale[axis];
    }
    self.set_local_scale(scale);
}
