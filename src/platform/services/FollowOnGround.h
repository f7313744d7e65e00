#pragma once

#include "platform/core/Component.h"

namespace cs {

// Keeps its object under `target` at a fixed `height`: the spot on the street below a flying
// hero, for whatever walks toward the hero on foot.
class FollowOnGround : public Component {
public:
    Ref<SceneObject> target;
    float height = 0.0f;

    void on_frame() override;
};

}  // namespace cs
