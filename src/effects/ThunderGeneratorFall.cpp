#include "effects/ThunderGeneratorFall.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "effects/Thunder.h"
#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/render/MeshFilter.h"

CS_REGISTER(ThunderGeneratorFall) {
    cls.inherits<ThunderGenerator>()
        .field("StartPoint", &ThunderGeneratorFall::StartPoint)
        .field("TargetMesh", &ThunderGeneratorFall::TargetMesh)
        .field("MovementSpeed", &ThunderGeneratorFall::MovementSpeed)
        .field("MovementAmplitude", &ThunderGeneratorFall::MovementAmplitude)
        .field("ThunderTreeLeafPosition", &ThunderGeneratorFall::ThunderTreeLeafPosition)
        .field("ThunderTreeConcentrate", &ThunderGeneratorFall::ThunderTreeConcentrate)
        .field("iNbTotalLeaf", &ThunderGeneratorFall::iNbTotalLeaf)
        .field("MeshVertices", &ThunderGeneratorFall::MeshVertices);
}

void ThunderGeneratorFall::InitThunders() {
    cs::MeshFilter& holder = TargetMesh->require_component<cs::MeshFilter>();
    // The matrix and the vertices must be in place before any end is chosen, because
    // vertex_in_world reads both.
    MeshLocalSpaceTransform = TargetMesh->local_to_world();
    // Taken once per initialisation; later frames refresh only the matrix, so a change to the
    // mesh's vertices shows after the next InitThunders.
    MeshVertices = holder.mesh().vertices;
    ConstructLeafStructure();
    // The root is null when the bolt has no strikes.
    if (oThunderLeafRoot) ConstructEndPositionWithRandomVertex(*oThunderLeafRoot, true);
    ConstructPath();
    start_routine(RefreshEndPositionWithRandomVertex());
}

void ThunderGeneratorFall::UpdateThunders() {
    // Ends are stored in world space, so a moving target does not drag them along; the fresh
    // matrix counts for the ends the routine picks from now on.
    MeshLocalSpaceTransform = TargetMesh->local_to_world();
    ConstructPath();
    disturb_paths(MovementSpeed, MovementAmplitude, false);
    flicker_light(MovementSpeed);
    oThunder->bUpdateVertices = true;
}

void ThunderGeneratorFall::ConstructLeafStructure() {
    const std::size_t strike_count = strikes().size();
    const cs::Vec3 start = StartPoint->position();  // read first: a missing start leaves the old tree whole
    // Frees the old nodes, which leaves the raw root and child pointers dangling; the root is
    // therefore reset before the early return below.
    oThunderLeafArray.clear();
    oThunderLeafArray.resize(strike_count);
    oThunderLeafRoot = nullptr;
    iNbTotalLeaf = 0;
    if (strike_count == 0) return;  // no strike, no tree

    oThunderLeafArray[0] = std::make_unique<ThunderLeafData>();
    oThunderLeafRoot = oThunderLeafArray[0].get();
    iNbTotalLeaf = 1;
    oThunderLeafRoot->iDepth = 0;
    oThunderLeafRoot->ThunderStart = start;
    while (static_cast<std::size_t>(iNbTotalLeaf) < strike_count) AddLeaf(*oThunderLeafRoot);
}

// Each pass from the root grows every childless node by one level, depth first, until every
// strike has its node.
void ThunderGeneratorFall::AddLeaf(ThunderLeafData& leaf) {
    if (!leaf.oChildren.empty()) {
        // Nodes created during this pass are not visited again in it, so the tree deepens by one
        // level per pass.
        for (ThunderLeafData* child : leaf.oChildren) AddLeaf(*child);
        return;
    }
    const std::int32_t remaining = static_cast<std::int32_t>(oThunderLeafArray.size()) - iNbTotalLeaf;
    // With 10 strikes the root (depth 0) takes 2 children, making 3 nodes; in the next pass the
    // first child takes 4, making 7, and the second wants 4 but gets the 3 that remain.
    const std::int32_t count = std::min(2 * (leaf.iDepth + 1), remaining);
    if (count <= 0) return;
    leaf.oChildren.reserve(static_cast<std::size_t>(count));
    for (std::int32_t k = 0; k < count; ++k) {
        auto child = std::make_unique<ThunderLeafData>();
        // The array owns the nodes; parent and child links are plain pointers that stay valid when
        // the unique_ptr moves into its slot.
        child->oParent = &leaf;
        child->iDepth = leaf.iDepth + 1;
        leaf.oChildren.push_back(child.get());
        oThunderLeafArray[static_cast<std::size_t>(iNbTotalLeaf + k)] = std::move(child);
    }
    iNbTotalLeaf += count;
}

// Random sampling instead of a nearest-vertex search: the nearest of 1 + ThunderTreeConcentrate
// draws, whatever the size of the target mesh.
int ThunderGeneratorFall::GetRandomIndexOfVertexNearPosition(const cs::Vec3& position) {
    if (MeshVertices.empty())
        throw cs::PlatformError("the TargetMesh of '" + object().path() + "' has no vertices to strike");
    cs::Random& random = engine().random();
    const int vertex_count = static_cast<int>(MeshVertices.size());
    int best_index = random.range(0, vertex_count);
    // Compared in world space, as the position passed in is a world position; a scaled target
    // would otherwise give a different nearest vertex.
    float best = glm::distance(position, vertex_in_world(best_index));
    if (ThunderTreeConcentrate < 1) return best_index;
    for (std::int32_t draw = 0; draw < ThunderTreeConcentrate; ++draw) {
        const int candidate = random.range(0, vertex_count);
        const float d = glm::distance(position, vertex_in_world(candidate));
        if (d < best) {
            best_index = candidate;
            best = d;
        }
    }
    return best_index;
}

void ThunderGeneratorFall::ConstructEndPositionWithRandomVertex(ThunderLeafData& leaf, bool into_children) {
    // A child aims near its parent's end, so the parent's end must be chosen first; the recursion
    // below goes from parent to child for that reason.
    const cs::Vec3 reference = leaf.oParent ? leaf.oParent->ThunderEnd : StartPoint->position();
    leaf.ThunderEnd = vertex_in_world(GetRandomIndexOfVertexNearPosition(reference));
    if (into_children)
        for (ThunderLeafData* child : leaf.oChildren) ConstructEndPositionWithRandomVertex(*child, true);
}

void ThunderGeneratorFall::ConstructStartPosition(ThunderLeafData& leaf) {
    // All children leave from the same point: a parent from height 10 to height 0 with
    // ThunderTreeLeafPosition 0.5 starts them at height 5. Their starts must be set before the
    // recursion, which computes the grandchildren's starts from them.
    for (ThunderLeafData* child : leaf.oChildren)
        child->ThunderStart = leaf.ThunderStart + (leaf.ThunderEnd - leaf.ThunderStart) * ThunderTreeLeafPosition;
    for (ThunderLeafData* child : leaf.oChildren) ConstructStartPosition(*child);
}

void ThunderGeneratorFall::ConstructPath() {
    const cs::Vec3 start = StartPoint->position();
    if (oThunderLeafRoot) {
        // Read anew at each call, so a moving StartPoint shifts the root's start and, through
        // ConstructStartPosition, the starts of all its descendants.
        oThunderLeafRoot->ThunderStart = start;
        ConstructStartPosition(*oThunderLeafRoot);
    }
    std::vector<ThunderStrike>& all = strikes();
    for (std::size_t i = 0; i < all.size(); ++i) {
        ThunderStrike& strike = all[i];
        // Strike i and slot i belong together, so the tree must have been built for the current
        // number of strikes.
        const ThunderLeafData& leaf = *cs::at_index(oThunderLeafArray, static_cast<long long>(i), "the strike tree");
        const int n = strike.m_iNbSection;
        for (int j = 0; j < n; ++j) {
            // Runs from 0 at the first point to 1 at the last; a single point sits at the start
            // and avoids a division by zero.
            const float t = n > 1 ? static_cast<float>(j) / static_cast<float>(n - 1) : 0.0f;
            const cs::Vec3 base = leaf.ThunderStart * (1.0f - t) + leaf.ThunderEnd * t;
            strike.m_vOriginPathPointArray[static_cast<std::size_t>(j)] = base;
            strike.m_vPathPointArray[static_cast<std::size_t>(j)] = base;
        }
        // A bolt thickness of 0.5 gives 0.5 at the root, 0.25 at depth 1 and about 0.17 at depth
        // 2.
        strike.m_fParticularThicknees = oThunder->fThunderThickness / static_cast<float>(leaf.iDepth + 1);
    }
    oThunder->oLight->range = 2.0f * glm::distance(start, TargetMesh->position());
}

cs::Routine ThunderGeneratorFall::RefreshEndPositionWithRandomVertex() {
    for (;;) {
        if (!oThunderLeafArray.empty()) {
            const int slot = engine().random().range(0, static_cast<int>(oThunderLeafArray.size()));
            // Only this node's end changes. Its children keep their ends until their own slot is
            // drawn, but their starts follow at the next ConstructPath.
            ConstructEndPositionWithRandomVertex(*oThunderLeafArray[static_cast<std::size_t>(slot)], false);
        }
        co_await cs::wait_seconds(0.03f);
    }
}

cs::Vec3 ThunderGeneratorFall::vertex_in_world(int index) const {
    // The fourth component 1 makes the matrix's translation apply to the vertex.
    return cs::Vec3(MeshLocalSpaceTransform * cs::Vec4(MeshVertices[static_cast<std::size_t>(index)], 1.0f));
}
