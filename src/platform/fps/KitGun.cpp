/*
 * Polls the zoom and reload buttons each frame, brings the view in line with the zoom flag, then
 * refreshes the aim cue; shots come in through Fire. Fire spends a round and casts one ray from
 * the eye to decide what is struck. Fire and Reload share `reloading` and `rounds_left`: a reload
 * blocks shots until the delayed FinishReload refills the magazine. Each method that changes
 * either of them calls show_rounds afterwards, so the text agrees with the state.
 */
#include "platform/fps/KitGun.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Register.h"
#include "platform/fps/FirstPersonController.h"
#include "platform/fps/HitZone.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/DebugDraw.h"
#include "platform/services/ImpactMarks.h"

namespace cs {

CS_REGISTER(KitGun) {
    cls.field("view", &KitGun::view)
        .field("controller", &KitGun::controller)
        .field("muzzle", &KitGun::muzzle)
        .field("muzzle_flash", &KitGun::muzzle_flash)
        .field("flash_seconds", &KitGun::flash_seconds)
        .field("shot_sound", &KitGun::shot_sound)
        .field("reload_sound", &KitGun::reload_sound)
        .field("scope_overlay", &KitGun::scope_overlay)
        .field("hidden_when_zoomed", &KitGun::hidden_when_zoomed)
        .field("reticles", &KitGun::reticles)
        .field("reticle_color", &KitGun::reticle_color)
        .field("on_target_color", &KitGun::on_target_color)
        .field("on_target_marks", &KitGun::on_target_marks)
        .field("rounds_text", &KitGun::rounds_text)
        .field("zoomed", &KitGun::zoomed)
        .field("field_of_view", &KitGun::field_of_view)
        .field("zoom_field_of_view", &KitGun::zoom_field_of_view)
        .field("damage", &KitGun::damage)
        .field("hit_force", &KitGun::hit_force)
        .field("range", &KitGun::range)
        .field("rounds", &KitGun::rounds)
        .field("rounds_left", &KitGun::rounds_left)
        .field("reload_seconds", &KitGun::reload_seconds)
        .field("fire_interval", &KitGun::fire_interval)
        .field("reloading", &KitGun::reloading)
        .field("shots", &KitGun::shots)
        .field("aimed", &KitGun::aimed)
        .op("Fire", &KitGun::Fire)
        .op("ToggleZoom", &KitGun::ToggleZoom)
        .op("ZoomIn", &KitGun::ZoomIn)
        .op("ZoomOut", &KitGun::ZoomOut)
        .op("Reload", &KitGun::Reload)
        .op("FinishReload", &KitGun::FinishReload);
}

namespace {

constexpr Color shot_line_color{1.0f, 0.9f, 0.4f, 1.0f};

}  // namespace

// Both zoom flags are false by default, so the check in on_frame would see no change and leave the
// plain view unapplied; it is pushed out once here.
void KitGun::on_start() {
    show_view();
    show_rounds();
}

void KitGun::on_frame() {
    const Input& input = engine().input();
    if (input.button_down("Zoom")) ToggleZoom();
    if (input.button_down("Reload")) Reload();
    // Others write the flag directly (a fail zone closes the scope): the view follows here.
    if (zoomed != shown_zoom_) show_view();
    refresh_aim();
}

void KitGun::set_zoomed(bool on) {
    zoomed = on;
    show_view();
}

void KitGun::show_view() {
    // Recorded first so that the comparison in on_frame goes quiet; otherwise a flag written from
    // outside would reapply the view every frame.
    shown_zoom_ = zoomed;
    if (Camera* camera = view.get()) camera->field_of_view = zoomed ? zoom_field_of_view : field_of_view;
    if (SceneObject* overlay = scope_overlay.get()) overlay->set_active(zoomed);
    for (const auto& hidden : hidden_when_zoomed)
        if (SceneObject* o = hidden.get()) o->set_active(!zoomed);
    // The look slows by the ratio of the two angles: 12 over 60 gives 0.2 of the normal speed. A
    // zero or negative `field_of_view` falls back to 1 instead of being divided by.
    if (FirstPersonController* look = controller.get())
        look->look_scale = zoomed && field_of_view > 0.0f ? zoom_field_of_view / field_of_view : 1.0f;
}

void KitGun::show_rounds() {
    if (Text* text = rounds_text.get())
        text->text = reloading ? "RELOADING" : std::to_string(rounds_left) + " / " + std::to_string(rounds);
}

// Shared by the aim cue and the shot, so both follow the same ray. Without a camera the gun's own
// object serves as the eye.
SceneObject& KitGun::eye() const {
    Camera* camera = view.get();
    return camera ? camera->object() : object();
}

void KitGun::refresh_aim() {
    const SceneObject& from = eye();
    SceneObject* zone = nullptr;
    if (auto hit = engine().physics().raycast(from.position(), from.forward(), range))
        if (hit->collider->object().get_component<HitZone>()) zone = &hit->collider->object();
    // An empty reference is stored when no zone is met, so `aimed` never keeps the target of an
    // earlier frame.
    aimed = zone ? zone->ref() : Ref<SceneObject>();
    for (const auto& reticle : reticles)
        if (Image* image = reticle.get()) image->color = zone ? on_target_color : reticle_color;
    // Marks are switched only when their own state differs, which spares a set_active call on
    // every frame of steady aim.
    for (const auto& mark : on_target_marks)
        if (SceneObject* m = mark.get(); m && m->active_self() != (zone != nullptr)) m->set_active(zone != nullptr);
}

void KitGun::Fire() {
    if (reloading) return;
    // An empty magazine turns the press into a reload request, and no shot is made.
    if (rounds_left <= 0) {
        Reload();
        return;
    }
    const double now = engine().time().game_time;
    // Counted in game time: after a shot at 10.0 with an interval of 0.9, a press at 10.5 returns
    // here and costs no round.
    if (now < next_shot_time_) return;
    next_shot_time_ = now + fire_interval;

    rounds_left -= 1;
    shots += 1;
    // The flash needs both a muzzle and a template. Its clone is scheduled for destruction right
    // away, so the gun keeps no reference to it.
    if (SceneObject* end = muzzle.get(); end && muzzle_flash)
        engine().destroy(*engine().clone(muzzle_flash, end->position(), end->rotation()), flash_seconds);
    if (auto* source = get_component<AudioSource>()) source->play_one_shot(shot_sound);
    show_rounds();
    // The last round starts the reload before its own ray is cast; shoot does not look at
    // `reloading`, so that round still hits.
    if (rounds_left <= 0) Reload();
    const SceneObject& from = eye();
    shoot(from.position(), from.forward());
}

void KitGun::shoot(const Vec3& origin, const Vec3& direction) {
    auto hit = engine().physics().raycast(origin, direction, range);
    engine().debug_draw().line(origin, hit ? hit->point : origin + direction * range, shot_line_color);
    if (!hit) return;
    if (auto* zone = hit->collider->object().get_component<HitZone>()) {
        // The zone is handed the force along with the damage, and the return keeps the body from
        // being pushed a second time below.
        zone->take_bullet(damage, hit_force, origin, hit->point);
        return;
    }
    // A kinematic body fits neither this case nor the next: it gets no push and no mark.
    if (hit->body && !hit->body->is_kinematic) hit->body->add_force(direction * hit_force);
    if (!hit->body) ImpactMarks::leave(engine(), hit->point, hit->normal);  // a wall, the street
}

void KitGun::ToggleZoom() { set_zoomed(!zoomed); }

void KitGun::ZoomIn() { set_zoomed(true); }

void KitGun::ZoomOut() { set_zoomed(false); }

void KitGun::Reload() {
    // Refusing a repeat while one is running keeps a second FinishReload from being scheduled; a
    // full magazine has nothing to gain.
    if (reloading || rounds_left >= rounds) return;
    reloading = true;
    if (auto* source = get_component<AudioSource>()) source->play_one_shot(reload_sound);
    show_rounds();
    // The target is named by string, so renaming the registered operation means changing it here
    // too.
    invoke("FinishReload", reload_seconds);
}

void KitGun::FinishReload() {
    reloading = false;
    // Sets the count rather than adding to it: 2 left of 5 becomes 5, using the value `rounds` has
    // when the reload ends.
    rounds_left = rounds;
    show_rounds();
}

}  // namespace cs
