#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

class Collider;
class MeshRenderer;

// Keeps a chase camera (a child of what it follows) out of walls and lets the player pitch it.
// Each frame a sphere as wide as the camera's near plane is swept from a pivot in the followed
// object to the camera's resting place; the camera comes in to just short of the first surface,
// at once, and eases back out once the way is clear, so the near plane never cuts into a
// building. Whatever still stands between the camera and the pivot (the camera held at
// `closest`) is drawn faded. The view pitches about the pivot with the drag ("Mouse Y") and a
// pad's right stick ("Pitch"), within `pitch_min` and `pitch_max`.
class FollowCamera : public Component {
public:
    Vec3 pivot{0.0f, 1.2f, 0.0f};  // in the parent's frame: the point the camera looks past
    float margin = 0.4f;           // kept between the near plane's sphere and the surface
    float closest = 1.0f;          // never nearer the pivot than this
    float ease_out = 8.0f;         // units per second back toward the resting place
    float pitch_min = -20.0f;      // degrees from the scene's pose, up positive
    float pitch_max = 15.0f;
    float mouse_pitch = 3.0f;   // degrees per unit of "Mouse Y"
    float pitch_speed = 60.0f;  // degrees per second at full stick or key
    float fade_alpha = 0.3f;    // how much of a faded object still shows

    float pitch() const { return pitch_; }

    void on_start() override;
    void on_frame() override;
    void on_disable() override;

private:
    struct Faded {
        Ref<MeshRenderer> renderer;
        float alpha;
    };
    float sweep_radius() const;
    void fade_between(const Vec3& from, const Vec3& to);
    void unfade();

    Vec3 rest_{0.0f};  // the local position the scene gave
    Quat rest_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float distance_ = -1.0f;
    float pitch_ = 0.0f;
    std::vector<Faded> faded_;
    std::vector<MeshRenderer*> between_;
    std::vector<Collider*> seen_;
};

}  // namespace cs
