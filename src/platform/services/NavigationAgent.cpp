/*
 * Steps an object straight toward a stored destination each frame, measuring only horizontal
 * distance. The same distance test decides whether to move and tells callers whether the walk goes
 * on.
 */
#include "platform/services/NavigationAgent.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include "platform/core/Register.h"

namespace cs {

CS_REGISTER(NavigationAgent) {
    cls.field("speed", &NavigationAgent::speed).field("stopping_distance", &NavigationAgent::stopping_distance);
}

namespace {

Vec3 on_ground(const Vec3& target, float height) { return {target.x, height, target.z}; }

}  // namespace

void NavigationAgent::set_destination(const Vec3& target) {
    destination_ = target;
    has_destination_ = true;
}

bool NavigationAgent::walking() const {
    // Arriving does not clear the destination, so an agent moved away afterwards sets off again
    // until stop() is called.
    if (!has_destination_) return false;
    const Vec3 here = object().position();
    return glm::length(on_ground(destination_, here.y) - here) > stopping_distance;
}

void NavigationAgent::on_frame() {
    if (!walking()) return;
    const Vec3 here = object().position();
    const Vec3 to_go = on_ground(destination_, here.y) - here;
    const float left = glm::length(to_go) - stopping_distance;
    const float step = speed * engine().time().delta();
    if (step <= 0.0f) return;
    const Vec3 direction = to_go / glm::length(to_go);
    // The step is cut to what is left, so it does not overshoot: with 0.2 to go, a step of 0.35
    // moves 0.2.
    object().set_position(here + direction * std::min(step, left));
    object().look_at(object().position() + direction);
}

}  // namespace cs
