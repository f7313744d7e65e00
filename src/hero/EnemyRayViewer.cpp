/*
 * Draws a green debug ray of length `weaponRange` each frame, from the same viewport point and
 * along the same camera direction that EnemyRaycastShooting uses for its raycast.
 */
#include "hero/EnemyRayViewer.h"

#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/DebugDraw.h"

CS_REGISTER(EnemyRayViewer) {
    cls.field("weaponRange", &EnemyRayViewer::weaponRange).field("cam", &EnemyRayViewer::cam);
}

void EnemyRayViewer::on_frame() {
    const cs::Vec3 lineOrigin = cam->viewport_to_world({0.75f, 0.75f, 0.0f});
    engine().debug_draw().ray(lineOrigin, cam->object().forward() * weaponRange, cs::Color(0.0f, 1.0f, 0.0f, 1.0f));
}
