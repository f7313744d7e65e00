#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

// A polyline through world-space points, drawn while the component is enabled, its width
// running from `start_width` to `end_width`. Data only: the desktop front-end draws it.
class LineRenderer : public Component {
public:
    std::vector<Vec3> positions{Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f)};
    float start_width = 0.1f;
    float end_width = 0.1f;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};

    int position_count() const { return static_cast<int>(positions.size()); }
    // Point `index`; PlatformError outside the list.
    void set_position(int index, const Vec3& point);
    const Vec3& position(int index) const;

    void on_enable() override;
    void on_disable() override;
};

}  // namespace cs
