/*
 * Registers the line's fields, gives index-checked access to its points and lists the line for
 * drawing while enabled.
 */
#include "platform/render/LineRenderer.h"
#include "platform/core/World.h"

#include "platform/core/Register.h"
#include "platform/render/DrawList.h"

namespace cs {

CS_REGISTER(LineRenderer) {
    cls.field("positions", &LineRenderer::positions)
        .field("start_width", &LineRenderer::start_width)
        .field("end_width", &LineRenderer::end_width)
        .field("color", &LineRenderer::color);
}

void LineRenderer::set_position(int index, const Vec3& point) {
    // Replaces a point that already exists; the list does not grow here, so add points through
    // `positions` first.
    at_index(positions, index, "the line's points") = point;
}

const Vec3& LineRenderer::position(int index) const { return at_index(positions, index, "the line's points"); }

void LineRenderer::on_enable() { engine().draw_list().add(*this); }

void LineRenderer::on_disable() { engine().draw_list().remove(*this); }

}  // namespace cs
