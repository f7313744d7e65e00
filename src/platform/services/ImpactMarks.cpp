/*
 * Shows short-lived discs on struck surfaces from a ring of reusable objects. The static entry
 * point finds the pool by its tag or creates it, then hands over a unit normal and a width.
 * Placing a mark takes the next slot, lays the disc on the surface and sets the game time at which
 * it ends. The frame update fades the marks that are showing and switches off those whose time is
 * up.
 */
#include "platform/services/ImpactMarks.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"

namespace cs {

CS_REGISTER(ImpactMarks) {
    cls.field("count", &ImpactMarks::count)
        .field("size", &ImpactMarks::size)
        .field("life", &ImpactMarks::life)
        .field("color", &ImpactMarks::color);
}

namespace {
constexpr const char* pool_tag = "ImpactMarks";
constexpr float thickness = 0.01f;
constexpr float lift = 0.015f;  // off the surface, against flicker with it
}  // namespace

void ImpactMarks::leave(World& engine, const Vec3& point, const Vec3& normal, float across) {
    // Compares the squared length, so normals shorter than 1e-4 are turned away before normalize
    // would divide by almost nothing.
    if (glm::dot(normal, normal) < 1e-8f) return;
    SceneObject* pool = engine.find_with_tag(pool_tag);
    if (!pool) {
        pool = &engine.create_object(pool_tag);
        pool->set_tag(pool_tag);
        pool->add_component<ImpactMarks>();
    }
    // An object that carries the tag but has no such component gets no mark; a second pool is not
    // made.
    if (auto* marks = pool->get_component<ImpactMarks>())
        marks->place(point, glm::normalize(normal), across > 0.0f ? across : marks->size);
}

void ImpactMarks::place(const Vec3& point, const Vec3& normal, float across) {
    // The pool is filled once, so a later change of count has no effect. At least one mark is
    // made, which keeps the modulo below from dividing by zero.
    if (marks_.empty()) {
        marks_.reserve(static_cast<std::size_t>(std::max(count, 1)));
        for (int i = 0; i < std::max(count, 1); ++i) {
            SceneObject& mark = engine().create_object("Mark", &object());
            auto& renderer = mark.add_component<MeshRenderer>();
            renderer.mesh = "cylinder";
            renderer.color = color;
            renderer.set_enabled(false);
            marks_.push_back({&renderer, 0.0});
        }
    }
    Mark& m = marks_[next_];
    // The index moves on before it is used for the turn and width below, so the first mark is
    // shaped by 1, not 0.
    next_ = (next_ + 1) % marks_.size();
    SceneObject& o = m.renderer->object();
    // The disc's axis along the normal; a little turn about it, so that marks side by side differ.
    const Vec3 axis = glm::cross(world_up, normal);
    const float along = glm::dot(world_up, normal);
    // An upward or downward normal gives no usable cross product: up needs no rotation, down a
    // half turn. A wall facing +x has along = 0 and so tips the disc by 90 degrees.
    const Quat onto = glm::dot(axis, axis) > 1e-10f
                          ? glm::angleAxis(std::acos(std::clamp(along, -1.0f, 1.0f)), glm::normalize(axis))
                      : along > 0.0f ? Quat(1.0f, 0.0f, 0.0f, 0.0f)
                                     : glm::angleAxis(glm::pi<float>(), Vec3(1.0f, 0.0f, 0.0f));
    const float turn = static_cast<float>(next_) * 2.4f;
    o.set_position(point + normal * lift);
    // The spin is applied first, about the disc's own axis, and the tilt after it; the other order
    // would swing the disc off the surface.
    o.set_rotation(onto * glm::angleAxis(turn, world_up));
    // Widths run from 0.8 to 1.2 times the asked size.
    const float width = across * (0.8f + 0.1f * static_cast<float>(next_ % 5));
    o.set_local_scale(Vec3(width, thickness, width));
    // A reused renderer still has the faded alpha of its last mark, so the full colour is put
    // back.
    m.renderer->color = color;
    m.until = engine().time().game_time + life;
    m.renderer->set_enabled(true);
}

void ImpactMarks::on_frame() {
    const double now = engine().time().game_time;
    // The floor keeps the division below defined when life is zero.
    const double fading = std::max(life / 3.0, 1e-3);
    for (Mark& m : marks_) {
        if (!m.renderer->enabled()) continue;
        const double left = m.until - now;
        if (left <= 0.0) {
            m.renderer->set_enabled(false);
            continue;
        }
        // Alpha is worked out from the pool's colour each time, so the fade does not compound.
        // With the defaults, 1 s left gives 0.75 * 0.3 = 0.225.
        m.renderer->color.w = color.w * static_cast<float>(std::min(1.0, left / fading));
    }
}

}  // namespace cs
