#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class AimPoint;

// Tints the scope's reticle while a guard stands under the aim and within a shot's reach, as the
// hero's crosshair turns red on a soldier: through the scope a far guard is a few pixels tall,
// and a shot that drops nobody gives the rifle away. With `shot` it shows what that rifle's own
// aim ray met in its last physics step, the ray that decides a shot; without, it casts the same
// ray (`hostage::aim_ray`) from `aim` itself.
class AimMark : public cs::Component {
public:
    cs::Ref<AimPoint> shot;
    cs::Ref<cs::SceneObject> aim;   // the aim origin: the ray starts there, along its forward axis
    cs::Ref<cs::SceneObject> mark;  // the reticle: its image takes the colours below
    // Switched on only while a guard is under the aim: the cue is a shape as well as a colour.
    cs::Ref<cs::SceneObject> lock_mark;
    cs::Color free_color{1.0f, 1.0f, 1.0f, 1.0f};
    cs::Color locked_color{1.0f, 0.25f, 0.2f, 1.0f};

    void on_frame() override;
};
