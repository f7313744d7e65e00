#pragma once

#include <vector>

#include "platform/core/Component.h"

// Lays out the delivery targets for the stored mission number: mission n's place holds one
// spot per target it asks for, and target i with its marker moves to spot i and comes out;
// targets beyond the spots are put away. A number with no place keeps the scene's own layout.
// Each of `streets` holds what only one mission has in the city (its closed streets, its
// traffic): the stored mission's entry comes out and every other one is put away.
class TargetPlaces : public cs::Component {
public:
    cs::Ref<cs::SceneObject> targets;               // the parent of the targets, in order
    cs::Ref<cs::SceneObject> markers;               // the parent of their markers, in the same order
    std::vector<cs::Ref<cs::SceneObject>> places;   // one per mission number, from 0
    std::vector<cs::Ref<cs::SceneObject>> streets;  // one per mission number, from 0; may be empty

    void on_start() override;
};
