#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace cs {
class MeshRenderer;
}

// Shows a hit: when something tagged `hit_tag` touches this object's collider, every mesh of the
// object and its children lights up in `flash_color` for `duration` seconds of game time, so a
// player sees which soldier a bolt struck; `hit_sound`, when set, ticks on the object's audio
// source at most once every `sound_gap` seconds, so a stream of bolts is heard landing without a
// voice per bolt. A body whose animator holds "Death" flashes but stays silent: its own death
// sound says the rest.
class HitFlash : public cs::Component {
public:
    std::string hit_tag = "Bullet";
    cs::Color flash_color{1.0f, 1.0f, 0.85f, 1.0f};
    float duration = 0.08f;
    cs::AudioClip hit_sound;
    float sound_gap = 0.15f;

    void on_start() override;
    void on_frame() override;
    void on_collision_enter(const cs::Collision& contact) override;

private:
    struct Look {
        cs::Ref<cs::MeshRenderer> renderer;
        cs::Color color;
        bool emissive;
    };
    void show(bool flashing);

    std::vector<Look> looks_;
    float until_ = -1.0f;  // game time the flash ends; negative while none shows
    float next_sound_ = 0.0f;
};
