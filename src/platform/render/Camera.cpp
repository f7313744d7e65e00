#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace cs {

CS_REGISTER(Camera) {
    cls.field("field_of_view", &Camera::field_of_view)
        .field("near_plane", &Camera::near_plane)
        .field("far_plane", &Camera::far_plane);
}

Camera* Camera::main(const Engine& engine) {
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
