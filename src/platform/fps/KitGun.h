#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cs {

class FirstPersonController;

// The first-person kit's scoped rifle. A shot is a ray cast from the view along its forward axis;
// a hit zone it meets takes the bullet's damage and hit force, any other moving body is pushed.
// Each shot shows a muzzle flash and plays its sound; the magazine holds `rounds` and reloads by
// itself when empty. The zoom flag picks the view: zoomed, the scope overlay covers the screen,
// the field of view narrows, the gun and the crosshair hide and the look slows to match.
// Besides its UI actions it reads the virtual buttons "Zoom" (toggles) and "Reload".
class KitGun : public Component {
public:
    Ref<Camera> view;
    Ref<FirstPersonController> controller;  // none: the look keeps its speed through the scope
    Ref<SceneObject> muzzle;
    Template muzzle_flash;
    float flash_seconds = 0.06f;
    AudioClip shot_sound;
    AudioClip reload_sound;
    Ref<SceneObject> scope_overlay;
    // The rifle's model and the like; never the gun's own object, which must stay on to zoom out.
    std::vector<Ref<SceneObject>> hidden_when_zoomed;
    // Crosshairs that turn `on_target_color` while the aim rests on a hit zone.
    std::vector<Ref<Image>> reticles;
    Color reticle_color{1.0f, 1.0f, 1.0f, 0.9f};
    Color on_target_color{1.0f, 0.25f, 0.2f, 1.0f};
    // Switched on only while the aim rests on a hit zone: the cue is a shape as well as a colour.
    std::vector<Ref<SceneObject>> on_target_marks;
    Ref<Text> rounds_text;  // "4 / 5", or "RELOADING"

    bool zoomed = false;
    float field_of_view = 60.0f;
    float zoom_field_of_view = 12.0f;
    float damage = 50.0f;
    float hit_force = 40.0f;
    float range = 600.0f;
    std::int32_t rounds = 5;
    std::int32_t rounds_left = 5;
    float reload_seconds = 2.5f;
    float fire_interval = 0.9f;  // the bolt's cycle: presses sooner are ignored
    bool reloading = false;
    std::int32_t shots = 0;
    // The object of the hit zone under the aim now, refreshed each frame.
    Ref<SceneObject> aimed;

    void on_start() override;
    void on_frame() override;

    // Writes the zoom flag and shows its view at once.
    void set_zoomed(bool on);

    // UI actions.
    void Fire();
    void ToggleZoom();
    void ZoomIn();
    void ZoomOut();
    void Reload();

    // Target of the delayed call that ends a reload.
    void FinishReload();

private:
    void show_view();
    void show_rounds();
    void refresh_aim();
    void shoot(const Vec3& origin, const Vec3& direction);
    SceneObject& eye() const;

    bool shown_zoom_ = false;
    double next_shot_time_ = 0.0;
};

}  // namespace cs
