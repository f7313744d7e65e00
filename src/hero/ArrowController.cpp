/*
 * The director's kill counter selects the path each frame: below 1 nothing turns, at 1 a single
 * tag lookup fills `closest`, and from 2 on FindClosestEnemy does. Either way the position found
 * goes to point_at. The director is looked up once in on_start, which has to run before the first
 * on_frame.
 */
#include "hero/ArrowController.h"

#include <cmath>
#include <limits>

#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

CS_REGISTER(ArrowController) {
    cls.field("enemy", &ArrowController::enemy)
        .field("m", &ArrowController::m)
        .field("gos", &ArrowController::gos)
        .field("closest", &ArrowController::closest)
        .field("tilt", &ArrowController::tilt)
        .op("FindClosestEnemy", &ArrowController::FindClosestEnemy);
}

void ArrowController::on_start() { m = GameManager::in_scene(engine()); }

void ArrowController::on_frame() {
    const std::int32_t c = m->counter;
    if (c < 1) return;
    if (c == 1) {
        cs::SceneObject* first = engine().find_with_tag("Enemy");
        closest = first ? first->ref() : cs::Ref<cs::SceneObject>();
        if (!closest) return;  // no enemy left: the pointer keeps its heading
        point_at(closest->position());
    }
    if (m->counter >= 2) {
        FindClosestEnemy();
        if (!closest) return;
        point_at(closest->position());
    }
}

void ArrowController::point_at(const cs::Vec3& target) {
    const cs::SceneObject* parent = object().parent();
    if (tilt == 0.0f || !parent) {
        object().look_at(target);
        return;
    }
    // Taken into the parent's space, because the result is set as a local rotation. Heading 0 is
    // the parent's +z: an offset of (1, 0, 1) gives atan2(1, 1), 45 degrees toward +x.
    const cs::Vec3 way = glm::inverse(parent->rotation()) * (target - object().position());
    if (way.x == 0.0f && way.z == 0.0f) return;  // straight above or below: the heading it had
    const float heading = std::atan2(way.x, way.z);
    // The right factor applies first: the turn, then the lean. Swapped, the lean's direction would
    // turn with the heading.
    object().set_local_rotation(glm::angleAxis(glm::radians(-tilt), cs::Vec3(1.0f, 0.0f, 0.0f)) *
                                glm::angleAxis(heading, cs::world_up));
}

void ArrowController::FindClosestEnemy() {
    gos.clear();
    engine().find_all_with_tag("Enemy", tagged_);
    for (cs::SceneObject* o : tagged_) gos.push_back(o->ref());
    float best = std::numeric_limits<float>::infinity();
    const cs::Vec3 here = object().position();
    for (const auto& go : gos) {
        const cs::Vec3 offset = go->position() - here;
        // Squared distances sort like distances, so no root is needed.
        const float sq = glm::dot(offset, offset);
        if (sq < best) {
            closest = go;
            best = sq;
        }
    }
}
