#include "effects/TracerFlash.h"

#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"

CS_REGISTER(TracerFlash) { cls.field("tracer", &TracerFlash::tracer).field("flicker", &TracerFlash::flicker); }

void TracerFlash::on_start() {
    size_ = object().local_scale();
    show(false);
}

void TracerFlash::on_frame() {
    const bool firing = tracer->enabled();
    if (firing != shown_) show(firing);
    if (firing) object().set_local_scale(size_ * ((engine().frame_count() & 1) ? 1.0f - flicker : 1.0f));
}

void TracerFlash::show(bool on) {
    shown_ = on;
    for (cs::MeshRenderer* r : object().get_components_in_children<cs::MeshRenderer>(true)) r->set_enabled(on);
}
