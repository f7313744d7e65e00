#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "effects/ThunderGenerator.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

// Shapes a bolt's strikes into a tree falling from StartPoint onto the vertices of TargetMesh:
// strike 0 from the start to a vertex near it, every other strike branching part-way along its
// parent and ending near the parent's end, thinner with depth. Every 0.03 s one end jumps.
class ThunderGeneratorFall : public ThunderGenerator {
public:
    // One node of the strike tree, one per strike.
    class ThunderLeafData {
    public:
        ThunderLeafData* oParent = nullptr;       // none for the root
        std::vector<ThunderLeafData*> oChildren;  // empty: no children
        std::int32_t iDepth = 0;
        cs::Vec3 ThunderStart{0.0f};
        cs::Vec3 ThunderEnd{0.0f};
    };

    cs::Ref<cs::SceneObject> StartPoint;
    cs::Ref<cs::SceneObject> TargetMesh;  // carries a MeshFilter
    float MovementSpeed = 30.0f;
    float MovementAmplitude = 1.0f;
    float ThunderTreeLeafPosition = 0.5f;     // where children leave their parent: 0 its start, 1 its end
    std::int32_t ThunderTreeConcentrate = 5;  // extra draws per end choice: higher lands nearer

    std::int32_t iNbTotalLeaf = 0;
    ThunderLeafData* oThunderLeafRoot = nullptr;
    std::vector<std::unique_ptr<ThunderLeafData>> oThunderLeafArray;  // slot i drives strike i
    cs::Mat4 MeshLocalSpaceTransform{1.0f};
    std::vector<cs::Vec3> MeshVertices;  // the target's vertices, in its local space

    void InitThunders() override;
    void UpdateThunders() override;

    void ConstructLeafStructure();
    void AddLeaf(ThunderLeafData& leaf);
    int GetRandomIndexOfVertexNearPosition(const cs::Vec3& position);
    void ConstructEndPositionWithRandomVertex(ThunderLeafData& leaf, bool into_children);
    void ConstructStartPosition(ThunderLeafData& leaf);
    void ConstructPath();
    cs::Routine RefreshEndPositionWithRandomVertex();

private:
    cs::Vec3 vertex_in_world(int index) const;
};
