#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Error.h"
#include "platform/core/Math.h"
#include "platform/core/Pool.h"
#include "platform/core/Ref.h"

namespace cs {

class Component;
class Engine;
class World;

// A node of the scene graph: name, tag, active flag, transform, ordered children, components.
// Owned by its scene (or by its parent); destroyed at the end of a frame.
class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    SceneObject(Engine* engine, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag);
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    // Switching on runs on_create (the first time) and on_enable of the components; off, on_disable.
    void set_active(bool active);
    // Marked for destruction at the end of this frame; hooks no longer run for it.
    bool destroy_pending() const { return destroy_pending_; }

    // Transform. Local values are relative to the parent; the others are in world space.
    const Vec3& local_position() const { return local_position_; }
    const Quat& local_rotation() const { return local_rotation_; }
    const Vec3& local_scale() const { return local_scale_; }
    // Writing the value already held changes nothing, so it lists nothing as moved (a clip
    // that holds its last pose writes it every frame).
    void set_local_position(const Vec3& p) {
        if (p == local_position_) return;
        local_position_ = p;
        invalidate_world();
    }
    void set_local_rotation(const Quat& r) {
        const Quat n = glm::normalize(r);
        if (n == local_rotation_) return;
        local_rotation_ = n;
        invalidate_world();
    }
    void set_local_scale(const Vec3& s) {
        if (s == local_scale_) return;
        local_scale_ = s;
        invalidate_world();
    }
    // World values come from a cache kept under the transform: reading costs nothing until
    // this object or an ancestor changes.
    Vec3 position() const {
        refresh_world();
        return world_position_;
    }
    Quat rotation() const {
        refresh_world();
        return world_rotation_;
    }
    // The product of the local scales along the chain, each taken as its size (sign dropped).
    Vec3 lossy_scale() const {
        refresh_world();
        return world_scale_;
    }
    void set_position(const Vec3& world);
    void set_rotation(const Quat& world);
    Vec3 euler_angles() const { return euler_from_quat(rotation()); }
    Vec3 forward() const { return rotation() * world_forward; }
    Vec3 right() const { return rotation() * world_right; }
    Vec3 up() const { return rotation() * world_up; }
    Mat4 local_to_world() const {
        refresh_world();
        return world_matrix_;
    }
    Vec3 transform_point(const Vec3& local) const;
    Vec3 inverse_transform_point(const Vec3& world) const;
    // Turns the forward axis toward `target`, world up kept up.
    void look_at(const Vec3& target);
    void translate(const Vec3& world_offset) { set_position(position() + world_offset); }

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    const PooledVector<std::shared_ptr<SceneObject>>& children() const { return children_; }
    int child_count() const { return static_cast<int>(children_.size()); }
    // The child at `index`; PlatformError outside the list.
    SceneObject& child(int index) const;
    // A descendant by names joined with '/', or nullptr.
    SceneObject* find_child(std::string_view path) const;
    // Moves this object under `parent` (nullptr: a root of its scene), keeping its world pose.
    void set_parent(SceneObject* parent, bool keep_world_pose = true);
    SceneObject& root();
    // Names from the scene root, joined with '/'.
    std::string path() const;
    // The same path written into `out`, reusing its storage.
    void write_path(std::string& out) const;

    World& engine() const;
    Ref<SceneObject> ref() { return Ref<SceneObject>(shared_from_this()); }

    // Components.
    const PooledVector<std::shared_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* get_component() const;
    template <class T>
    T& require_component() const;
    template <class T>
    Ref<T> component_ref() const;
    template <class T>
    std::vector<T*> get_components() const;
    template <class T>
    std::vector<T*> get_components_in_children(bool include_inactive = false) const;
    template <class T>
    T& add_component();
    Component& add_component(std::shared_ptr<Component> component);
    Component* find_component(std::string_view class_name) const;
    // Changes whenever a component is added or removed, for callers that cache a lookup.
    std::uint32_t components_version() const { return components_version_; }
    // Its components that a service holds (the physics world its colliders, the draw list its
    // mesh renderers), in the order they joined, chained through Component::next_link: a moved
    // object without any costs that service one compare, and one with some needs no type test
    // of its components.
    enum class Link { physics, render };
    Component* first_link(Link list) const { return links_[static_cast<int>(list)]; }
    void add_link(Link list, Component& component);
    void remove_link(Link list, Component& component);
    bool has_physics() const { return first_link(Link::physics) != nullptr; }

private:
    friend class Engine;
    friend class Component;
    friend class HookList;
    friend class SceneBuilder;

    friend class MovedList;

    void refresh_active(bool parent_active);
    void set_live(bool live);
    // Tells the engine that one of its components was switched (Component::set_enabled).
    void component_enabled_changed(Component& component);
    // Orders components among those of their object, for the hook lists.
    static std::uint64_t next_component_order();
    // Dirty Flag: marks this object's cached world pose and its descendants' stale and lists
    // them as moved. A dirty object's descendants are always dirty, so the walk stops at one.
    void invalidate_world();
    void refresh_world() const {
        if (world_dirty_) compute_world();
    }
    void compute_world() const;
    const Mat4& world_inverse() const;
    void collect_components_in_children(const std::type_info& type, bool include_inactive, std::vector<Component*>& out,
                                        bool (*match)(Component*)) const;
    // The index of the first component that is a T (-1: none) and it as a T, remembered for the
    // last few types asked while the components stay the same: the hot lookups (what a ray hit,
    // a bolt's body) cost a compare instead of a type test of every component.
    template <class T>
    int find_component_index(T*& found) const;
    struct Lookup {
        const std::type_info* type = nullptr;
        void* found = nullptr;
        int index = -1;
    };

    Engine* engine_;
    std::string name_;
    std::string tag_;  // TagIndex::untagged until set
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;
    bool live_ = false;  // part of the running world: hooks fire on changes
    bool destroy_pending_ = false;
    bool persistent_ = false;
    std::uint32_t components_version_ = 0;
    Component* links_[2] = {nullptr, nullptr};
    mutable Lookup lookups_[4];
    mutable std::uint32_t lookups_version_ = 0;
    mutable std::uint8_t lookups_next_ = 0;
    Vec3 local_position_{0.0f};
    Quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 local_scale_{1.0f};
    SceneObject* parent_ = nullptr;
    mutable bool world_dirty_ = true;
    mutable bool inverse_dirty_ = true;
    mutable Vec3 world_position_{0.0f};
    mutable Quat world_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vec3 world_scale_{1.0f};
    mutable Mat4 world_matrix_{1.0f};
    mutable Mat4 world_inverse_{1.0f};
    std::uint64_t join_order_ = 0;   // when it last joined the running world
    std::uint64_t moved_epoch_ = 0;  // where it stands on the engine's moved list
    std::size_t moved_index_ = 0;
    // Pooled like the object itself, so that a clone's lists stay off the general heap.
    PooledVector<std::shared_ptr<SceneObject>> children_;
    PooledVector<std::shared_ptr<Component>> components_;
};

template <class T>
int SceneObject::find_component_index(T*& found) const {
    const std::type_info* type = &typeid(T);
    if (lookups_version_ != components_version_) {
        for (Lookup& l : lookups_) l = {};
        lookups_version_ = components_version_;
    }
    for (const Lookup& l : lookups_)
        if (l.type == type) {
            found = static_cast<T*>(l.found);
            return l.index;
        }
    int index = -1;
    found = nullptr;
    for (std::size_t i = 0; i < components_.size() && index < 0; ++i)
        if ((found = dynamic_cast<T*>(components_[i].get()))) index = static_cast<int>(i);
    lookups_[lookups_next_] = {type, found, index};
    lookups_next_ = static_cast<std::uint8_t>((lookups_next_ + 1) % std::size(lookups_));
    return index;
}

template <class T>
T* SceneObject::get_component() const {
    T* found;
    find_component_index(found);
    return found;
}

template <class T>
T& SceneObject::require_component() const {
    if (T* t = get_component<T>()) return *t;
    throw PlatformError("'" + path() + "' has no " + ref_type_name(typeid(T)));
}

template <class T>
Ref<T> SceneObject::component_ref() const {
    T* found;
    const int index = find_component_index(found);
    if (index < 0) return {};
    return Ref<T>(std::shared_ptr<T>(components_[static_cast<std::size_t>(index)], found));
}

template <class T>
std::vector<T*> SceneObject::get_components() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
std::vector<T*> SceneObject::get_components_in_children(bool include_inactive) const {
    std::vector<Component*> found;
    collect_components_in_children(typeid(T), include_inactive, found,
                                   [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
    std::vector<T*> out;
    out.reserve(found.size());
    for (auto* c : found) out.push_back(static_cast<T*>(c));
    return out;
}

template <class T>
T& SceneObject::add_component() {
    auto component = Component::make<T>();
    T& ref = *component;
    add_component(std::move(component));
    return ref;
}

}  // namespace cs
