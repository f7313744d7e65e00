#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Error.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace cs {

class AdServices;
class AnimationStage;
class Assets;
class AudioMixer;
class Browser;
class Component;
class DebugDraw;
class DrawList;
class Input;
class Log;
class MovedList;
class PhysicsWorld;
class ProgressStore;
class Random;
class Routine;
class SceneObject;
class Scheduler;
class TagIndex;
class Template;
struct EngineOptions;
struct OperationInfo;
struct Time;
struct Value;

// The engine as its components reach it: the scene's objects, calls, scene loads and the
// services. Engine (Engine.h) is the one world there is; it adds the frame and its machinery,
// which only the sources that make and step an engine see. A change to how the frame runs
// therefore rebuilds those few, not every component.
class World {
public:
    // ---- the frame, as read from inside it ----
    virtual std::uint64_t frame_count() const = 0;

    // ---- scenes ----
    // A load by name or scene-list position, carried out at the end of the current frame.
    virtual void load_scene(const std::string& name) = 0;
    virtual void load_scene(int position) = 0;
    // Loads at once (start-up, tools). Throws AssetError and keeps the current scene on failure.
    virtual void load_scene_now(const std::string& name) = 0;
    // Switches the scene list to campaign NAME and loads its main menu (position 1), at the end
    // of the current frame as a load would. A campaign that cannot be read or started is logged
    // and the current one plays on.
    virtual void switch_campaign(const std::string& name) = 0;
    virtual const std::string& scene_name() const = 0;
    virtual bool load_pending() const = 0;

    // ---- objects ----
    // Roots of the current scene, then those that survive scene changes.
    virtual std::vector<SceneObject*> roots() const = 0;
    // An object by name (or a '/' path from a root); active objects only.
    virtual SceneObject* find(std::string_view name) const = 0;
    // Any object, active or not, at a '/' path from a root.
    virtual SceneObject* find_path(std::string_view path) const = 0;
    virtual SceneObject* find_with_tag(std::string_view tag) const = 0;
    virtual std::vector<SceneObject*> find_all_with_tag(std::string_view tag) const = 0;
    // The same into `out`, cleared first: a list kept by its caller stops allocating once grown.
    virtual void find_all_with_tag(std::string_view tag, std::vector<SceneObject*>& out) const = 0;
    template <class T>
    T* find_component() const;
    template <class T>
    std::vector<T*> find_components() const;
    // Visits every object, depth first in scene order, active or not; stops when `visit` returns false.
    virtual void for_each_object(const std::function<bool(SceneObject&)>& visit) const = 0;
    // The first component on an active object, in that order, that `match` accepts (an object's
    // components in their order); the components of active objects, in the same order.
    virtual Component* find_first_component(bool (*match)(const Component&)) const = 0;
    virtual void visit_active_components(const std::function<void(Component&)>& visit) const = 0;

    virtual SceneObject& create_object(std::string name, SceneObject* parent = nullptr) = 0;
    virtual Ref<SceneObject> clone(const Template& templ, const Vec3& position, const Quat& rotation) = 0;
    // Destroyed at the end of the frame, or `delay` seconds of game time later.
    virtual void destroy(SceneObject& object, float delay = 0.0f) = 0;
    virtual void destroy(Component& component) = 0;
    // Moves a root object into the set that survives scene loads.
    virtual void keep_across_loads(SceneObject& object) = 0;

    // ---- calls ----
    // Calls a registered operation; a PlatformError inside is logged. False if there is none.
    virtual bool call(Component& component, std::string_view operation) = 0;
    virtual bool call(Component& component, std::string_view operation, const Value& arg) = 0;
    virtual void call(Component& component, const OperationInfo& operation, const Value& arg) = 0;
    // Delayed calls, timers and routines: the scheduler's, at their place in the frame.
    virtual void invoke(Component& component, std::string_view operation, float delay, float period) = 0;
    virtual void cancel_invokes(Component& component) = 0;
    // A pending timer for engine-side code: calls `fire(component, ticket)` with the delayed
    // calls of the first frame whose game time reaches `game_time`, unless the component is gone.
    // Returns the ticket, so that a component restarting its timer can tell a stale call from
    // the live one. Like a delayed call it survives switching the object off.
    virtual std::uint64_t call_at(Component& component, double game_time, void (*fire)(Component&, std::uint64_t)) = 0;
    virtual void start_routine(Component& component, Routine routine) = 0;
    virtual Scheduler& scheduler() = 0;
    // Runs `body` as hook `hook` of `component`, in the failure convention: a PlatformError
    // is logged against the component and the frame goes on.
    template <class Body>
    void guarded(Component& component, const char* hook, Body&& body) {
        try {
            body();
        } catch (const PlatformError& e) {
            log_failure(component, hook, e.what());
        }
    }
    virtual void log_failure(const Component& component, const char* hook, const std::string& what) = 0;

    // ---- services ----
    virtual Time& time() = 0;
    virtual const Time& time() const = 0;
    virtual Log& log() = 0;
    virtual const Log& log() const = 0;
    virtual Random& random() = 0;
    virtual Input& input() = 0;
    virtual const Input& input() const = 0;
    virtual ProgressStore& store() = 0;
    virtual const ProgressStore& store() const = 0;
    virtual Assets& assets() = 0;
    virtual const Assets& assets() const = 0;
    virtual AudioMixer& audio() = 0;
    virtual const AudioMixer& audio() const = 0;
    virtual Browser& browser() = 0;
    virtual const Browser& browser() const = 0;
    virtual AdServices& ads() = 0;
    virtual const AdServices& ads() const = 0;
    virtual bool runs_on_ios() const = 0;
    // The player asked to leave the game (a desktop window only; a page or a phone is left by
    // its own means): the front-end ends after this frame.
    virtual bool can_quit() const = 0;
    virtual void request_quit() = 0;
    virtual bool quit_requested() const = 0;
    virtual PhysicsWorld& physics() = 0;
    virtual const PhysicsWorld& physics() const = 0;
    // How far game time has run past the last physics step, as a share of the step (0..1): where
    // between the last two steps a drawn body or a following camera stands.
    virtual float physics_alpha() const = 0;
    virtual TagIndex& tags() = 0;
    virtual const TagIndex& tags() const = 0;
    // Objects whose world pose changed this frame; see MovedList.
    virtual MovedList& moved() = 0;
    virtual const MovedList& moved() const = 0;
    // What the scene draws, for the front-end.
    virtual DrawList& draw_list() = 0;
    virtual const DrawList& draw_list() const = 0;
    virtual DebugDraw& debug_draw() = 0;
    virtual const DebugDraw& debug_draw() const = 0;
    virtual AnimationStage& animation() = 0;
    virtual const AnimationStage& animation() const = 0;
    // A link address from assets/settings/links.json, or empty when it has none.
    virtual std::string link(const std::string& name) = 0;
    virtual const EngineOptions& options() const = 0;

protected:
    World() = default;
    ~World() = default;
    World(const World&) = delete;
    World& operator=(const World&) = delete;
};

template <class T>
T* World::find_component() const {
    return dynamic_cast<T*>(
        find_first_component([](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }));
}

template <class T>
std::vector<T*> World::find_components() const {
    std::vector<T*> out;
    visit_active_components([&out](Component& c) {
        if (T* t = dynamic_cast<T*>(&c)) out.push_back(t);
    });
    return out;
}

}  // namespace cs
