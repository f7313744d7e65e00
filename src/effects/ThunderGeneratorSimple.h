#pragma once

#include "effects/ThunderGenerator.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

// Runs every strike of a bolt between StartPoint and EndPoint: one straight base line, the
// strands told apart only by their index in the noise seed. The base line is rebuilt only when
// an end has moved.
class ThunderGeneratorSimple : public ThunderGenerator {
public:
    cs::Ref<cs::SceneObject> StartPoint;
    cs::Ref<cs::SceneObject> EndPoint;
    float MovementSpeed = 30.0f;
    float MovementAmplitude = 1.0f;
    cs::Vec3 StartPos{0.0f};  // where the ends were when the base line was last built
    cs::Vec3 EndPos{0.0f};

    void InitThunders() override;
    void UpdateThunders() override;
    void ConstructPath();
};
