#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

// A perspective camera. The main camera is the first active one whose object is tagged
// "MainCamera", else the first active one.
class Camera : public Component {
public:
    Camera();
    ~Camera() override;
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    float field_of_view = 60.0f;  // vertical, degrees
    float near_plane = 0.3f;
    float far_plane = 1000.0f;
    // Degrees across that the view never gets narrower than: on a portrait phone the vertical
    // angle widens to keep them, so the world is not seen through a slot. 0: none kept.
    float least_width_fov = 0.0f;

    // The vertical angle, in degrees, on a screen of `aspect` (width / height): `field_of_view`,
    // or wider where that would show less than `least_width_fov` across.
    float vertical_fov(float aspect) const;

    // The world point at viewport position (x, y) (0..1 from the lower left of the view) and
    // depth z along the view: depth 0 is the camera's own position. The aspect is the screen's.
    Vec3 viewport_to_world(const Vec3& viewport) const;

    // The inverse: where a world point appears, as viewport x and y and its depth along the
    // view (negative behind the camera).
    Vec3 world_to_viewport(const Vec3& world) const;

    // Screen pixels per world unit at `depth`, for a screen `screen_height` pixels high.
    float pixels_per_unit(float depth, float screen_height) const;

    // Half the diagonal of the near plane on a screen of `aspect` (width / height): a sphere this
    // wide round the eye holds the whole near plane, so one kept clear of walls never shows a
    // building's inside.
    float near_plane_radius(float aspect) const;

    void on_create() override { created_ = true; }

    // The camera the player looks through now, or nullptr.
    static Camera* main(const World& engine);

private:
    bool created_ = false;  // on_create ran, so the camera has its object for good
};

}  // namespace cs
