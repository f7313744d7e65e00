#include "platform/render/Camera.h"

#include <cstdint>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace cs {

CS_REGISTER(Camera) {
    cls.field("field_of_view", &Camera::field_of_view)
        .field("near_plane", &Camera::near_plane)
        .field("far_plane", &Camera::far_plane);
}

Vec3 Camera::viewport_to_world(const Vec3& viewport) const {
    const Vec2 screen = engine().input().screen_size;
    const float aspect = screen.y > 0.0f ? screen.x / screen.y : 1.0f;
    const float half_height = std::tan(glm::radians(field_of_view) * 0.5f);
    const float depth = viewport.z;
    const Vec3 local{(viewport.x * 2.0f - 1.0f) * half_height * aspect * depth,
                     (viewport.y * 2.0f - 1.0f) * half_height * depth, depth};
    return object().position() + object().rotation() * local;
}

namespace {

// Bumped whenever a camera goes on or off anywhere; a kept answer from an older count is stale.
std::uint64_t cameras_changed = 0;

struct MainCameraMemo {
    const Engine* engine = nullptr;
    std::uint64_t version = ~std::uint64_t{0};
    Ref<Camera> camera;
    bool none = false;
};
MainCameraMemo memo;

Camera* find_main(const Engine& engine) {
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

}  // namespace

void Camera::on_enable() { ++cameras_changed; }

void Camera::on_disable() { ++cameras_changed; }

// Many effects ask every frame; the scene walk runs only when the cameras changed.
Camera* Camera::main(const Engine& engine) {
    if (memo.engine == &engine && memo.version == cameras_changed && (memo.none || memo.camera))
        return memo.none ? nullptr : memo.camera.get();
    Camera* found = find_main(engine);
    memo.engine = &engine;
    memo.version = cameras_changed;
    memo.camera = found ? found->ref_to<Camera>() : Ref<Camera>();
    memo.none = found == nullptr;
    return found;
}

}  // namespace cs
