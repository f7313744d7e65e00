#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace cs {

class World;

// Lines for development views only: each lasts the frame it was drawn in, and nothing in play
// reads them. The desktop front-end may show them; headless runs keep them for inspection.
class DebugDraw {
public:
    struct Line {
        Vec3 from;
        Vec3 to;
        Color color;
    };

    explicit DebugDraw(const World& engine) : engine_(engine) {}

    // A ray from `origin` along `direction` (its length is the ray's length).
    void ray(const Vec3& origin, const Vec3& direction, const Color& color);
    void line(const Vec3& from, const Vec3& to, const Color& color);
    // The lines drawn in the current frame.
    const std::vector<Line>& lines() const;

private:
    void roll_frame() const;

    const World& engine_;
    mutable std::vector<Line> lines_;  // kept between frames, so drawing allocates nothing
    mutable std::uint64_t frame_ = 0;
};

}  // namespace cs
