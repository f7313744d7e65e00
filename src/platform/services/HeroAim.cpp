#include "platform/services/HeroAim.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/anim/Animator.h"
#include "platform/core/Register.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"

namespace cs {

CS_REGISTER(HeroAim) {
    cls.field("view", &HeroAim::view)
        .field("crosshair", &HeroAim::crosshair)
        .field("lock_mark", &HeroAim::lock_mark)
        .field("aimed", &HeroAim::aimed)
        .field("beams", &HeroAim::beams)
        .field("crosshair_viewport", &HeroAim::crosshair_viewport)
        .field("range", &HeroAim::range)
        .field("assist_radius", &HeroAim::assist_radius)
        .field("vertical_assist", &HeroAim::vertical_assist)
        .field("body_radius", &HeroAim::body_radius)
        .field("bolt_radius", &HeroAim::bolt_radius)
        .field("bolt_speed", &HeroAim::bolt_speed)
        .field("max_lead_speed", &HeroAim::max_lead_speed)
        .field("enemy_tag", &HeroAim::enemy_tag)
        .field("dead_flag", &HeroAim::dead_flag)
        .field("free_color", &HeroAim::free_color)
        .field("locked_color", &HeroAim::locked_color);
}

namespace {

// The aim looks through moving bodies: the bolts in flight towards a soldier must not take the
// aim off it (the crosshair would flicker with every bolt), nor stop the aim point short.
QueryFilter sight() {
    QueryFilter f;
    f.ignore_moving_bodies = true;
    return f;
}

bool is_within(const SceneObject& object, const SceneObject& ancestor) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

// The middle of what a bolt must strike: the enemy's collider, else its origin.
Vec3 body_centre(const SceneObject& enemy) {
    if (const auto* collider = enemy.get_component<Collider>()) return enemy.transform_point(collider->center);
    return enemy.position();
}

}  // namespace

void HeroAim::on_frame() {
    const Camera& camera = view->require_component<Camera>();
    const SceneObject& eye = camera.object();
    const Vec3 origin = camera.viewport_to_world({crosshair_viewport.x, crosshair_viewport.y, 0.0f});
    const Vec3 through = camera.viewport_to_world({crosshair_viewport.x, crosshair_viewport.y, 1.0f});
    const Vec3 direction = glm::normalize(through - origin);

    // The ray starts past the hero, so that the hero's own body never takes the aim.
    const float past_hero = std::max(0.0f, glm::dot(object().position() - eye.position(), direction)) + 1.0f;
    const Vec3 start = origin + direction * past_hero;
    aim_point_ = start + direction * range;
    const auto hit = engine().physics().raycast(start, direction, range, sight());
    if (hit) aim_point_ = hit->point;

    const Vec3 muzzle = aimed.empty() ? object().position() : aimed.front()->position();
    // The enemy right under the crosshair, else the one the assist pulls the aim onto; either
    // only when a bolt would get to it.
    SceneObject* locked = nullptr;
    Vec3 lead{0.0f};
    if (hit && hit->collider)
        for (SceneObject* o = &hit->collider->object(); o && !locked; o = o->parent())
            if (o->compare_tag(enemy_tag) && alive(*o) && bolt_reaches(*o, muzzle, lead)) locked = o;
    if (!locked) {
        locked = assisted_target(camera, muzzle);
        if (locked && !bolt_reaches(*locked, muzzle, lead)) locked = nullptr;
    }
    target_ = locked ? locked->ref() : Ref<SceneObject>();
    if (locked) aim_point_ = lead;

    // The held enemy's speed, from where its body was last frame (none yet for a new one).
    const float dt = engine().time().delta();
    if (locked && dt > 0.0f) {
        const Vec3 at = body_centre(*locked);
        Vec3 v = locked == followed_.get() ? (at - followed_at_) / dt : Vec3(0.0f);
        // A jump (a soldier placed anew) is no speed to lead by.
        followed_velocity_ = glm::length(v) > max_lead_speed ? Vec3(0.0f) : v;
        followed_at_ = at;
    }
    if (locked != followed_.get()) {
        followed_ = locked ? locked->ref() : Ref<SceneObject>();
        if (!locked) followed_velocity_ = Vec3(0.0f);
    }

    for (const auto& a : aimed) a->look_at(aim_point_);
    for (const auto& beam : beams) {
        const SceneObject* base = beam->parent() ? beam->parent() : beam.get();
        const float length = std::max(0.5f, glm::distance(base->position(), aim_point_));
        Vec3 p = beam->local_position();
        Vec3 s = beam->local_scale();
        p.z = length * 0.5f;
        s.z = length;
        beam->set_local_position(p);
        beam->set_local_scale(s);
    }
    if (crosshair) {
        // No crosshair over the intro's flight or any other view than the play camera's.
        if (crosshair->active_self() != eye.active_in_hierarchy()) crosshair->set_active(eye.active_in_hierarchy());
        const Color& color = locked ? locked_color : free_color;
        if (auto* image = crosshair->get_component<Image>()) image->color = color;
        for (const auto& part : crosshair->children())
            if (auto* image = part->get_component<Image>()) image->color = color;
    }
    if (lock_mark && lock_mark->active_self() != (locked != nullptr)) lock_mark->set_active(locked != nullptr);
}

bool HeroAim::alive(const SceneObject& enemy) const {
    const auto* animator = enemy.get_component<Animator>();
    return !(animator && animator->get_bool(dead_flag));
}

bool HeroAim::bolt_reaches(const SceneObject& enemy, const Vec3& muzzle, Vec3& aim) const {
    QueryFilter filter = sight();
    filter.ignore = &object();  // the hero's own body
    // A bolt's sphere swept along the way meets the enemy first, or (`to_enemy` false) nothing
    // before the end: the led point is where the body will be, not where it is.
    auto clear = [&](const Vec3& to, bool to_enemy) {
        const float d = glm::length(to - muzzle);
        if (d < 1e-3f) return true;
        auto hit = engine().physics().sweep_sphere(bolt_radius, muzzle, (to - muzzle) / d,
                                                   d + (to_enemy ? body_radius : 0.0f), filter);
        if (!hit || !hit->collider) return !to_enemy;
        return is_within(hit->collider->object(), enemy);
    };
    const Vec3 centre = body_centre(enemy);
    aim = centre;
    if (!clear(centre, true)) return false;
    if (&enemy != followed_.get() || bolt_speed <= 0.0f || glm::length(followed_velocity_) < 1e-3f) return true;
    // Lead a moving enemy by the bolt's flight time (twice over, as the lead itself lengthens it).
    for (int i = 0; i < 2; ++i) aim = centre + followed_velocity_ * (glm::distance(muzzle, aim) / bolt_speed);
    return clear(aim, false);
}

// The living enemy drawn nearest the crosshair, within the assist ellipse around it and `range`
// of the hero, that a bolt can reach.
SceneObject* HeroAim::assisted_target(const Camera& camera, const Vec3& muzzle) {
    const Vec2 screen = engine().input().screen_size;
    const float aspect = screen.y > 0.0f ? screen.x / screen.y : 16.0f / 9.0f;
    engine().find_all_with_tag(enemy_tag, enemies_);
    SceneObject* best = nullptr;
    float best_offset = std::numeric_limits<float>::max();
    for (SceneObject* enemy : enemies_) {
        if (!alive(*enemy)) continue;
        const Vec3 p = enemy->position();
        if (glm::distance(p, muzzle) > range) continue;
        const Vec3 v = camera.world_to_viewport(p);
        if (v.z <= 0.0f) continue;
        // A near soldier fills more of the screen, so the crosshair anywhere on its body counts.
        const float body = screen.y > 0.0f ? body_radius * camera.pixels_per_unit(v.z, screen.y) / screen.y : 0.0f;
        // Inside an ellipse around the crosshair, taller than wide: 1 on its edge.
        const float offset = std::hypot((v.x - crosshair_viewport.x) * aspect / (assist_radius + body),
                                        (v.y - crosshair_viewport.y) / (vertical_assist + body));
        if (offset >= 1.0f || offset >= best_offset) continue;
        // Only one a bolt can reach: a soldier behind a wall is not a target.
        Vec3 unused{0.0f};
        if (!bolt_reaches(*enemy, muzzle, unused)) continue;
        best = enemy;
        best_offset = offset;
    }
    return best;
}

}  // namespace cs
