#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Pool.h"
#include "platform/core/Ref.h"

namespace cs {

class World;
class SceneObject;
class ClassInfo;
class Collider;
struct Collision;
class Routine;

// Base of every behaviour attached to a scene object. The engine calls the hooks in the order
// written down in Engine::step; a hook that throws PlatformError is logged and abandoned.
class Component : public std::enable_shared_from_this<Component> {
public:
    // In debug builds, checks that a component freed while enabled in the running world had its
    // on_disable: the services it registered with let go of it there.
    virtual ~Component();

    // When the object is first active in the hierarchy (also for a disabled component).
    virtual void on_create() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    // Once, before the first frame in which the component is active and enabled.
    virtual void on_start() {}
    virtual void on_frame() {}
    virtual void on_physics_step() {}
    virtual void on_trigger_enter(Collider& /*other*/) {}
    virtual void on_collision_enter(const Collision& /*contact*/) {}
    virtual void on_root_motion() {}
    virtual void on_pressed() {}

    SceneObject& object() const { return *object_; }
    // The engine as components reach it (World.h); its frame machinery is not theirs to see.
    World& engine() const;
    const ClassInfo& info() const { return *info_; }
    const std::string& class_name() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    bool active_and_enabled() const;

    // Delayed and repeating calls of one of this component's registered operations, in game time.
    void invoke(std::string_view operation, float delay);
    void invoke_repeating(std::string_view operation, float first_delay, float period);
    void cancel_invokes();
    // Starts a stepwise routine; its first steps run now.
    void start_routine(Routine routine);

    // The component of type T on this object, or nullptr; require_component throws
    // PlatformError when there is none. They read the object, so a caller includes
    // SceneObject.h: `Object` puts off the lookup to the call, where one that did not fails to
    // compile instead of linking against whichever other source made the same function.
    template <class T, class Object = SceneObject>
    T* get_component() const {
        return static_cast<const Object*>(object_)->template get_component<T>();
    }
    template <class T, class Object = SceneObject>
    T& require_component() const {
        return static_cast<const Object*>(object_)->template require_component<T>();
    }

    // The hooks run every frame or step that a class overrides: the engine calls only those.
    enum Hook : std::uint8_t { frame_hook = 1, physics_step_hook = 2 };
    template <class T>
    static constexpr std::uint8_t hooks_of() {
        // &T::on_frame names Component's own unless T or a base between overrides it.
        return (std::is_same_v<decltype(&T::on_frame), void (Component::*)()> ? 0 : frame_hook) |
               (std::is_same_v<decltype(&T::on_physics_step), void (Component::*)()> ? 0 : physics_step_hook);
    }
    // A new component of class T, knowing its hooks. One made any other way is called for both.
    template <class T>
    static std::shared_ptr<T> make() {
        auto c = make_pooled<T>();
        c->hooks_ = hooks_of<T>();
        return c;
    }
    bool has_hook(Hook hook) const { return (hooks_ & hook) != 0; }
    // The next component in the object's link list that holds this one (SceneObject::Link).
    Component* next_link() const { return next_link_; }

    template <class T>
    Ref<T> ref_to() {
        return Ref<T>(std::static_pointer_cast<T>(shared_from_this()));
    }

private:
    friend class Engine;
    friend class HookList;
    friend class SceneObject;
    friend class Registry;
    friend class Scheduler;
    friend class SceneBuilder;

    SceneObject* object_ = nullptr;
    const ClassInfo* info_ = nullptr;
    Component* next_link_ = nullptr;
    std::uint8_t hooks_ = frame_hook | physics_step_hook;
    bool enabled_ = true;
    bool created_ = false;
    bool enable_called_ = false;  // on_enable ran and on_disable has not since
    bool started_ = false;
    bool start_queued_ = false;
    int routine_count_ = 0;    // live routines it owns, so most removals skip the routine list
    std::uint64_t order_ = 0;  // when it was added to its object: its place among the object's
};

}  // namespace cs
