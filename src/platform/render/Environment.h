#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

// How a scene's world looks around its objects: the sky from its horizon up to its top, the
// fog that fades distant things into `fog_color` between `fog_start` and `fog_end` (metres
// from the eye), and the ambient light from above and from below. Data only: the desktop
// front-end uses the first active one in the scene, else these defaults.
class Environment : public Component {
public:
    Color sky_top{0.63f, 0.77f, 0.92f, 1.0f};
    Color sky_horizon{0.63f, 0.77f, 0.92f, 1.0f};
    Color fog_color{0.63f, 0.77f, 0.92f, 1.0f};
    float fog_start = 138.0f;
    float fog_end = 460.0f;
    Color ambient{0.56f, 0.6f, 0.7f, 1.0f};
    Color ground_ambient{0.34f, 0.32f, 0.3f, 1.0f};

    void on_enable() override;
    void on_disable() override;
};

}  // namespace cs
