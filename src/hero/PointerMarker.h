#pragma once

#include <vector>

#include "platform/core/Component.h"

// Shows the mission pointer's marker while a soldier of the mission still stands, and takes it
// away once the group is cleared, so the player is not sent back to an empty square.
class PointerMarker : public cs::Component {
public:
    cs::Ref<cs::SceneObject> marker;

    void on_frame() override;

private:
    std::vector<cs::SceneObject*> enemies_;  // kept between frames, so the search allocates nothing
};
