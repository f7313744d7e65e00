/*
 * Keeps coloured line segments for a single frame: writing and reading both go through roll_frame,
 * which empties the list when the engine's frame count has changed, so no caller clears it.
 */
#include "platform/render/DebugDraw.h"
#include "platform/core/World.h"

namespace cs {

void DebugDraw::roll_frame() const {
    if (frame_ == engine_.frame_count()) return;
    frame_ = engine_.frame_count();
    lines_.clear();
}

void DebugDraw::ray(const Vec3& origin, const Vec3& direction, const Color& color) {
    line(origin, origin + direction, color);
}

void DebugDraw::line(const Vec3& from, const Vec3& to, const Color& color) {
    roll_frame();
    lines_.push_back({from, to, color});
}

const std::vector<DebugDraw::Line>& DebugDraw::lines() const {
    roll_frame();
    return lines_;
}

}  // namespace cs
