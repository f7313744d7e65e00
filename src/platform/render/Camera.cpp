#include "platform/render/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Register.h"

namespace cs {

CS_REGISTER(Camera) {
    cls.field("field_of_view", &Camera::field_of_view)
        .field("near_plane", &Camera::near_plane)
        .field("far_plane", &Camera::far_plane)
        .field("least_width_fov", &Camera::least_width_fov);
}

namespace {

// Every camera that exists, so that frame hooks asking for the main camera look at a handful of
// cameras instead of walking the scene. Never freed: an engine kept in a static may free its
// cameras at exit after a plain static list would already be gone.
std::vector<Camera*>& all_cameras() {
    static auto* cameras = new std::vector<Camera*>;
    return *cameras;
}

float screen_aspect(const World& engine) {
    const Vec2 screen = engine.input().screen_size;
    return screen.y > 0.0f ? screen.x / screen.y : 1.0f;
}

}  // namespace

Camera::Camera() { all_cameras().push_back(this); }

float Camera::vertical_fov(float aspect) const {
    if (least_width_fov <= 0.0f || aspect <= 0.0f) return field_of_view;
    const float across = std::tan(glm::radians(std::min(least_width_fov, 170.0f)) * 0.5f);
    return std::max(field_of_view, glm::degrees(2.0f * std::atan(across / aspect)));
}

Camera::~Camera() { std::erase(all_cameras(), this); }

Vec3 Camera::viewport_to_world(const Vec3& viewport) const {
    const float aspect = screen_aspect(engine());
    const float half_height = std::tan(glm::radians(vertical_fov(aspect)) * 0.5f);
    const float depth = viewport.z;
    const Vec3 local{(viewport.x * 2.0f - 1.0f) * half_height * aspect * depth,
                     (viewport.y * 2.0f - 1.0f) * half_height * depth, depth};
    return object().position() + object().rotation() * local;
}

Vec3 Camera::world_to_viewport(const Vec3& world) const {
    const float aspect = screen_aspect(engine());
    const float half_height = std::tan(glm::radians(vertical_fov(aspect)) * 0.5f);
    const Vec3 local = glm::inverse(object().rotation()) * (world - object().position());
    const float depth = local.z;
    if (std::abs(depth) < 1e-6f) return {0.5f, 0.5f, depth};
    return {0.5f + local.x / (depth * half_height * aspect) * 0.5f, 0.5f + local.y / (depth * half_height) * 0.5f,
            depth};
}

float Camera::pixels_per_unit(float depth, float screen_height) const {
    const float half_height = std::tan(glm::radians(vertical_fov(screen_aspect(engine()))) * 0.5f);
    return depth > 0.0f ? screen_height * 0.5f / (half_height * depth) : 0.0f;
}

float Camera::near_plane_radius(float aspect) const {
    return near_plane * std::tan(glm::radians(vertical_fov(aspect)) * 0.5f) * std::sqrt(1.0f + aspect * aspect);
}

Camera* Camera::main(const World& engine) {
    // The walk below decides only when more than one camera could be the answer.
    Camera* only_tagged = nullptr;
    Camera* only_camera = nullptr;
    int tagged_count = 0;
    int count = 0;
    for (Camera* c : all_cameras()) {
        const bool seen = c->created_ ? c->enabled() && c->object().active_in_hierarchy() : c->active_and_enabled();
        if (!seen || &c->engine() != &engine) continue;
        ++count;
        only_camera = c;
        if (c->object().compare_tag("MainCamera")) {
            ++tagged_count;
            only_tagged = c;
        }
    }
    if (tagged_count == 1) return only_tagged;
    if (tagged_count == 0 && count <= 1) return only_camera;

    Camera* first = nullptr;
    Camera* tagged = nullptr;
    engine.for_each_object([&](SceneObject& o) {
        if (!o.active_in_hierarchy()) return true;
        // Walks the components in place: frame hooks ask for the main camera, and must not allocate.
        for (const auto& component : o.components()) {
            auto* c = dynamic_cast<Camera*>(component.get());
            if (!c || !c->enabled()) continue;
            if (!first) first = c;
            if (o.compare_tag("MainCamera")) {
                tagged = c;
                return false;
            }
        }
        return true;
    });
    return tagged ? tagged : first;
}

}  // namespace cs
