#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace cs {

// Sends the navigation agent on its object through `points`, one after the other; with `loop`
// it starts over from the first after the last, otherwise it stays at the last. For walkers
// that follow a street: patrols, passers-by, a column marching to a gate.
class RouteWalker : public Component {
public:
    std::vector<Ref<SceneObject>> points;
    bool loop = false;
    std::int32_t next = 0;  // the point walked to now

    void on_start() override;
    void on_frame() override;
};

}  // namespace cs
