/*
 * Writes a stored world pose to the main camera, at start-up if the flag is set and again on every
 * press.
 */
#include "sniper/hostage/CameraSelector.h"

#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "sniper/hostage/Radians.h"

namespace {

constexpr float radians_per_degree = 0.017453292f;

}  // namespace

CS_REGISTER(CameraSelector) {
    cls.field("cameraPosition", &CameraSelector::cameraPosition)
        .field("cameraRotation", &CameraSelector::cameraRotation)
        .field("activateOnStart", &CameraSelector::activateOnStart);
}

void CameraSelector::on_start() {
    if (activateOnStart) apply_pose();
}

void CameraSelector::on_pressed() { apply_pose(); }

// The pose is absolute, so repeated presses give the same result. Degrees become radians first: 90
// turns into about 1.5708. Without a main camera it throws.
void CameraSelector::apply_pose() {
    cs::Camera* main = cs::Camera::main(engine());
    if (!main) throw cs::PlatformError("no main camera");
    main->object().set_rotation(rotation_from_radians(cameraRotation * radians_per_degree));
    main->object().set_position(cameraPosition);
}
