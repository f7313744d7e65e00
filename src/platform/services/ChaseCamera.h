#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

// A camera that chases a vehicle from behind and above, swinging round after it as it turns and
// easing after it as it moves, so that the view stays calm while the vehicle bounces on its
// springs. It follows the vehicle's pose interpolated between the last two physics steps. It follows `target`, or else
// the first active object tagged `target_tag` (the vehicle the mission brought out). A sphere as wide as the camera's
// near plane, swept from the point it looks at to its place, keeps it in front of any wall or roof between (its eased
// place too), so the view never enters a building. It moves in game time: a frozen game holds
// the view.
class ChaseCamera : public Component {
public:
    Ref<SceneObject> target;
    std::string target_tag = "Player";
    float distance = 9.0f;     // behind the target, along the ground
    float height = 3.5f;       // above the target
    float look_height = 1.2f;  // the point above the target the camera looks at
    float follow_rate = 5.0f;  // how quickly the camera closes on its place (per second)
    float turn_rate = 3.0f;    // how quickly it swings round behind a turning target (per second)
    float margin = 0.4f;       // kept between the camera and a wall

    void on_frame() override;

private:
    SceneObject* find_target();
    Vec3 clear_of_walls(const SceneObject& followed, const Vec3& from, const Vec3& to) const;

    bool placed_ = false;
    float yaw_ = 0.0f;  // radians: the heading the camera looks along
};

}  // namespace cs
