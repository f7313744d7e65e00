#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Error.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace cs {

// The services and the frame's machinery are declared here only: a source includes the headers
// of those it uses, so that a change to one rebuilds what uses it, not everything that
// reaches the engine.
class AdServices;
class AnimationStage;
class Component;
class HookList;
class Input;
class Log;
class MovedList;
class Random;
class Routine;
class SceneObject;
class Scheduler;
class TagIndex;
class Template;
struct Time;
struct Value;
class Assets;
class AudioMixer;
class Browser;
class DebugDraw;
class DrawList;
class PhysicsWorld;
class ClassInfo;
class ProgressStore;
class SceneBuilder;
struct OperationInfo;
struct ObjectSpec;

// What the app runs on. The desktop build is never iOS; tests pick the others.
enum class DevicePlatform { desktop, android, ios };

struct EngineOptions {
    std::string asset_dir;  // empty: the assets of this build
    std::string campaign;   // empty: the one the store keeps (Engine::campaign_key), else hero
    std::string store_path = ":memory:";
    std::uint64_t seed = 1;
    bool headless = true;  // no window: pages are recorded, not opened
    DevicePlatform device = DevicePlatform::desktop;
    bool can_quit = false;  // a desktop window, which the player may close from the game
    // Ad-service settings over those of assets/settings/ads.json: key, value as written.
    std::vector<std::pair<std::string, std::string>> ad_settings;
};

// The host engine: the scene, the clocks, the frame loop and the services components use.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    // The store key of the campaign chosen in the main menu, where a start without a campaign
    // named begins; the campaign when none is kept.
    static constexpr const char* campaign_key = "campaign";
    static constexpr const char* default_campaign = "hero";
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- the frame ----
    // Runs one frame of `unscaled_dt` real seconds; the order of its stages is written there.
    void step(double unscaled_dt);
    std::uint64_t frame_count() const { return frame_count_; }
    // Called at the end of every frame by the desktop front-end to draw it.
    std::function<void()> render;

    // ---- scenes ----
    // A load by name or scene-list position, carried out at the end of the current frame.
    void load_scene(const std::string& name);
    void load_scene(int position);
    // Loads at once (start-up, tools). Throws AssetError and keeps the current scene on failure.
    void load_scene_now(const std::string& name);
    // Switches the scene list to campaign NAME and loads its main menu (position 1), at the end
    // of the current frame as a load would. A campaign that cannot be read or started is logged
    // and the current one plays on.
    void switch_campaign(const std::string& name);
    const std::string& scene_name() const { return scene_name_; }
    bool load_pending() const { return pending_load_.has_value(); }

    // ---- objects ----
    // Roots of the current scene, then those that survive scene changes.
    std::vector<SceneObject*> roots() const;
    // An object by name (or a '/' path from a root); active objects only.
    SceneObject* find(std::string_view name) const;
    // Any object, active or not, at a '/' path from a root.
    SceneObject* find_path(std::string_view path) const;
    SceneObject* find_with_tag(std::string_view tag) const;
    std::vector<SceneObject*> find_all_with_tag(std::string_view tag) const;
    // The same into `out`, cleared first: a list kept by its caller stops allocating once grown.
    void find_all_with_tag(std::string_view tag, std::vector<SceneObject*>& out) const;
    template <class T>
    T* find_component() const;
    template <class T>
    std::vector<T*> find_components() const;
    // Visits every object, depth first in scene order, active or not; stops when `visit` returns false.
    void for_each_object(const std::function<bool(SceneObject&)>& visit) const;
    // The first component on an active object, in that order, that `match` accepts (an object's
    // components in their order); the components of active objects, in the same order.
    Component* find_first_component(bool (*match)(const Component&)) const;
    void visit_active_components(const std::function<void(Component&)>& visit) const;

    SceneObject& create_object(std::string name, SceneObject* parent = nullptr);
    Ref<SceneObject> clone(const Template& templ, const Vec3& position, const Quat& rotation);
    // Destroyed at the end of the frame, or `delay` seconds of game time later.
    void destroy(SceneObject& object, float delay = 0.0f);
    void destroy(Component& component);
    // Moves a root object into the set that survives scene loads.
    void keep_across_loads(SceneObject& object);

    // ---- calls ----
    // Calls a registered operation; a PlatformError inside is logged. False if there is none.
    bool call(Component& component, std::string_view operation);
    bool call(Component& component, std::string_view operation, const Value& arg);
    void call(Component& component, const OperationInfo& operation, const Value& arg);
    // Delayed calls, timers and routines: the scheduler's, at their place in the frame.
    void invoke(Component& component, std::string_view operation, float delay, float period);
    void cancel_invokes(Component& component);
    // A pending timer for engine-side code: calls `fire(component, ticket)` with the delayed
    // calls of the first frame whose game time reaches `game_time`, unless the component is gone.
    // Returns the ticket, so that a component restarting its timer can tell a stale call from
    // the live one. Like a delayed call it survives switching the object off.
    std::uint64_t call_at(Component& component, double game_time, void (*fire)(Component&, std::uint64_t));
    void start_routine(Component& component, Routine routine);
    Scheduler& scheduler() { return *scheduler_; }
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

    // ---- services ----
    Time& time() { return *time_; }
    const Time& time() const { return *time_; }
    Log& log() { return *log_; }
    const Log& log() const { return *log_; }
    Random& random() { return *random_; }
    Input& input() { return *input_; }
    const Input& input() const { return *input_; }
    ProgressStore& store() { return *store_; }
    const ProgressStore& store() const { return *store_; }
    Assets& assets() { return *assets_; }
    const Assets& assets() const { return *assets_; }
    AudioMixer& audio() { return *audio_; }
    const AudioMixer& audio() const { return *audio_; }
    Browser& browser() { return *browser_; }
    const Browser& browser() const { return *browser_; }
    AdServices& ads() { return *ads_; }
    const AdServices& ads() const { return *ads_; }
    bool runs_on_ios() const { return options_.device == DevicePlatform::ios; }
    // The player asked to leave the game (a desktop window only; a page or a phone is left by
    // its own means): the front-end ends after this frame.
    bool can_quit() const { return options_.can_quit; }
    void request_quit() { quit_requested_ = options_.can_quit; }
    bool quit_requested() const { return quit_requested_; }
    PhysicsWorld& physics() { return *physics_; }
    const PhysicsWorld& physics() const { return *physics_; }
    // How far game time has run past the last physics step, as a share of the step (0..1): where
    // between the last two steps a drawn body or a following camera stands.
    float physics_alpha() const;
    // Objects whose world pose changed this frame; see MovedList.
    TagIndex& tags() { return *tags_; }
    const TagIndex& tags() const { return *tags_; }
    MovedList& moved() { return *moved_; }
    const MovedList& moved() const { return *moved_; }
    // What the scene draws, for the front-end.
    DrawList& draw_list() { return *draw_list_; }
    const DrawList& draw_list() const { return *draw_list_; }
    DebugDraw& debug_draw() { return *debug_draw_; }
    AnimationStage& animation() { return *animation_; }
    const AnimationStage& animation() const { return *animation_; }
    const DebugDraw& debug_draw() const { return *debug_draw_; }
    // A link address from assets/settings/links.json, or empty when it has none.
    std::string link(const std::string& name);
    const EngineOptions& options() const { return options_; }

    // Lifecycle plumbing for SceneObject and Component.
    void object_activated(SceneObject& object);
    void object_deactivated(SceneObject& object);
    void component_enabled_changed(Component& component);
    void detach_root(SceneObject& object);
    void attach_root(std::shared_ptr<SceneObject> object);
    void log_failure(const Component& component, const char* hook, const std::string& what);

private:
    struct DelayedDestroy;
    struct PendingLoad {
        std::string name;
        int position = -1;
        std::string campaign;  // a campaign to switch to first
    };

    void run_starts();
    void run_physics_steps();
    void run_frame_hooks();
    void run_destroys();
    void run_pending_load();
    void run_campaign_switch(const std::string& campaign);
    void scope_store();
    std::string starting_campaign();
    void join_hook_lists(Component& component);
    void leave_hook_lists(Component& component);
    template <class Visit>
    void visit_tagged(std::string_view tag, Visit visit) const;
    void remove_object(SceneObject& object);
    void teardown_scene();
    std::vector<std::shared_ptr<SceneObject>> build(const ObjectSpec& root_or_scene, bool is_scene,
                                                    const std::string& scene_name);

    EngineOptions options_;
    bool quit_requested_ = false;
    std::unique_ptr<Time> time_;
    std::unique_ptr<Log> log_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<ProgressStore> store_;
    std::unique_ptr<Assets> assets_;
    std::unique_ptr<AudioMixer> audio_;
    std::unique_ptr<Browser> browser_;
    std::unique_ptr<AdServices> ads_;
    std::unique_ptr<TagIndex> tags_;         // before the scene: objects leave it as they go
    std::unique_ptr<MovedList> moved_;       // before the scene: objects list themselves until they go
    std::unique_ptr<PhysicsWorld> physics_;  // before the scene, so that it outlives every collider
    std::unique_ptr<DebugDraw> debug_draw_;
    std::unique_ptr<DrawList> draw_list_;        // before the scene, so that it outlives every renderer
    std::unique_ptr<AnimationStage> animation_;  // before the scene, so that it outlives every animator
    std::unique_ptr<HookList> frame_hooks_;      // before the scene: components leave them as they go
    std::unique_ptr<HookList> physics_step_hooks_;

    std::string scene_name_;
    std::vector<std::shared_ptr<SceneObject>> scene_roots_;
    std::vector<std::shared_ptr<SceneObject>> persistent_roots_;
    std::optional<PendingLoad> pending_load_;

    std::vector<std::weak_ptr<Component>> pending_starts_;
    std::unique_ptr<Scheduler> scheduler_;
    std::vector<DelayedDestroy> delayed_destroys_;
    std::vector<std::weak_ptr<SceneObject>> destroy_queue_;
    std::vector<std::weak_ptr<Component>> component_destroy_queue_;
    double physics_accumulator_ = 0.0;
    std::uint64_t frame_count_ = 0;

    // Scratch lists reused every frame, so that a running scene does not allocate for them.
    std::vector<std::weak_ptr<Component>> scratch_starts_;
    std::vector<std::weak_ptr<Component>> scratch_component_destroys_;
    std::vector<std::weak_ptr<SceneObject>> scratch_destroys_;
    std::unique_ptr<SceneBuilder> clone_builder_;  // kept, so that a clone reuses its lists
};

template <class T>
T* Engine::find_component() const {
    return dynamic_cast<T*>(
        find_first_component([](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }));
}

template <class T>
std::vector<T*> Engine::find_components() const {
    std::vector<T*> out;
    visit_active_components([&out](Component& c) {
        if (T* t = dynamic_cast<T*>(&c)) out.push_back(t);
    });
    return out;
}

}  // namespace cs
