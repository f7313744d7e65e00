#include "sniper/hostage/FallOver.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/render/Camera.h"

CS_REGISTER(FallOver) { cls.field("seconds", &FallOver::seconds).field("angle", &FallOver::angle); }

void FallOver::on_start() {
    cs::Vec3 away = cs::world_forward;
    if (const cs::Camera* camera = cs::Camera::main(engine())) {
        cs::Vec3 d = object().position() - camera->object().position();
        d.y = 0.0f;
        if (glm::length(d) > 1e-4f) away = glm::normalize(d);
    }
    // Turning about this axis tips the figure's top toward `away`.
    axis_ = glm::cross(cs::world_up, away);
}

void FallOver::on_frame() {
    if (elapsed_ >= seconds) return;
    elapsed_ = std::min(seconds, elapsed_ + engine().time().delta());
    const float t = seconds > 0.0f ? elapsed_ / seconds : 1.0f;
    // Quadratic in time, as a body tipping under its own weight.
    const float tilt = glm::radians(angle) * t * t;
    object().child(0).set_rotation(glm::angleAxis(tilt, axis_));
}
