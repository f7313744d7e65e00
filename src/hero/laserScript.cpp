/*
 * Picks a line renderer once at start, then moves its two points every frame.
 */
#include "hero/laserScript.h"

#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"

CS_REGISTER(laserScript) {
    cls.field("startPoint", &laserScript::startPoint).field("endPoint", &laserScript::endPoint);
}

void laserScript::on_start() {
    const auto lines = object().get_components_in_children<cs::LineRenderer>();
    // The first renderer the search returns is used; further ones are left untouched.
    if (!lines.empty()) laserLine = lines.front()->ref_to<cs::LineRenderer>();
    laserLine->start_width = 0.05f;
    laserLine->end_width = 0.05f;
}

void laserScript::on_frame() {
    laserLine->set_position(0, startPoint->position());
    laserLine->set_position(1, endPoint->position());
}
