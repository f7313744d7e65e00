/*
 * Swaps the colours of an object's meshes on a tagged contact and puts them back once a deadline
 * passes. The looks stored at start are what is restored, so on_start has to run before a hit can
 * show. The contact sets the deadline and the frame step clears it.
 */
#include "effects/HitFlash.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/BlobShadow.h"

CS_REGISTER(HitFlash) {
    cls.field("hit_tag", &HitFlash::hit_tag)
        .field("flash_color", &HitFlash::flash_color)
        .field("duration", &HitFlash::duration)
        .field("hit_sound", &HitFlash::hit_sound)
        .field("sound_gap", &HitFlash::sound_gap);
}

void HitFlash::on_start() {
    for (cs::MeshRenderer* r : object().get_components_in_children<cs::MeshRenderer>(true)) {
        // The shadow on the ground is not what was hit.
        const cs::SceneObject* holder = r->object().parent();
        if (holder && holder->get_component<cs::BlobShadow>()) continue;
        looks_.push_back({r->ref_to<cs::MeshRenderer>(), r->color, r->emissive});
    }
}

void HitFlash::on_collision_enter(const cs::Collision& contact) {
    if (!contact.object().compare_tag(hit_tag)) return;
    const float now = static_cast<float>(engine().time().game_time);
    // A hit during a flash moves its end: with 0.08 seconds, hits at 1.00 and 1.05 end it at 1.13.
    until_ = now + duration;
    show(true);
    if (!hit_sound || now < next_sound_) return;
    // Leaving here keeps next_sound_ as it was, since only a sound that is played starts the gap.
    if (const cs::Animator* anim = get_component<cs::Animator>(); anim && anim->get_bool("Death")) return;
    if (auto* source = get_component<cs::AudioSource>()) {
        source->play_one_shot(hit_sound);
        next_sound_ = now + sound_gap;
    }
}

void HitFlash::on_frame() {
    if (until_ >= 0.0f && engine().time().game_time >= until_) {
        until_ = -1.0f;
        show(false);
    }
}

void HitFlash::show(bool flashing) {
    for (const Look& look : looks_) {
        if (!look.renderer) continue;
        look.renderer->color = flashing ? flash_color : look.color;
        // A mesh that was emissive before the hit stays so after the flash.
        look.renderer->emissive = flashing || look.emissive;
    }
}
