/*
 * Scales an object from the size it had at creation toward a multiple of it, going back to that
 * size on each enable and adding up its age frame by frame.
 */
#include "effects/EffectBurst.h"

#include <algorithm>

#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

CS_REGISTER(EffectBurst) {
    cls.field("lifetime", &EffectBurst::lifetime)
        .field("end_scale", &EffectBurst::end_scale)
        .field("destroy_when_done", &EffectBurst::destroy_when_done);
}

void EffectBurst::on_create() { start_scale_ = object().local_scale(); }

void EffectBurst::on_enable() {
    age_ = 0.0f;
    object().set_local_scale(start_scale_);
}

void EffectBurst::on_frame() {
    if (age_ >= lifetime) return;
    age_ += engine().time().delta();
    const float t = lifetime > 0.0f ? std::min(age_ / lifetime, 1.0f) : 1.0f;
    // Fast at first, slowing at the end, as a blast does.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    // With the defaults, half way through t is 0.5 and eased is 0.75, so the object stands at 1.75
    // times its starting scale.
    object().set_local_scale(start_scale_ * (1.0f + (end_scale - 1.0f) * eased));
    if (t >= 1.0f && destroy_when_done) engine().destroy(object());
}
