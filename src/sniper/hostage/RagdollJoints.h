#pragma once

#include <vector>

#include "platform/core/Component.h"

// A ragdoll's joints: each limb (a child with a collider and a physics body) is held to its parent
// limb by a cone-and-twist joint at the limb's child "Pivot", its axis from the pivot toward the
// limb, swinging within `swing` radians. At start the body is pushed away from the camera that
// shot it, so it falls back from the bullet where it stood.
class RagdollJoints : public cs::Component {
public:
    std::vector<cs::Ref<cs::SceneObject>> limbs;
    std::vector<cs::Ref<cs::SceneObject>> parents;  // one per limb
    std::vector<float> swing;                       // one per limb, radians
    float twist = 0.3f;                             // radians, for every joint
    float push = 2.5f;                              // units per second, away from the camera

    void on_create() override;
    void on_start() override;
};
