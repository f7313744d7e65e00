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
#include "platform/core/World.h"

namespace cs {

class Component;
class HookList;
class ClassInfo;
class SceneBuilder;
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

// The host engine: the one World (World.h) there is, with the frame loop that runs it and the
// machinery behind it. Only what makes and steps an engine includes this header.
class Engine final : public World {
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
    std::uint64_t frame_count() const override { return frame_count_; }
    // Called at the end of every frame by the desktop front-end to draw it.
    std::function<void()> render;

    // ---- what components reach (World.h says what each does) ----
    void load_scene(const std::string& name) override;
    void load_scene(int position) override;
    void load_scene_now(const std::string& name) override;
    void switch_campaign(const std::string& name) override;
    const std::string& scene_name() const override { return scene_name_; }
    bool load_pending() const override { return pending_load_.has_value(); }

    std::vector<SceneObject*> roots() const override;
    SceneObject* find(std::string_view name) const override;
    SceneObject* find_path(std::string_view path) const override;
    SceneObject* find_with_tag(std::string_view tag) const override;
    std::vector<SceneObject*> find_all_with_tag(std::string_view tag) const override;
    void find_all_with_tag(std::string_view tag, std::vector<SceneObject*>& out) const override;
    void for_each_object(const std::function<bool(SceneObject&)>& visit) const override;
    Component* find_first_component(bool (*match)(const Component&)) const override;
    void visit_active_components(const std::function<void(Component&)>& visit) const override;

    SceneObject& create_object(std::string name, SceneObject* parent = nullptr) override;
    Ref<SceneObject> clone(const Template& templ, const Vec3& position, const Quat& rotation) override;
    void destroy(SceneObject& object, float delay = 0.0f) override;
    void destroy(Component& component) override;
    void keep_across_loads(SceneObject& object) override;

    bool call(Component& component, std::string_view operation) override;
    bool call(Component& component, std::string_view operation, const Value& arg) override;
    void call(Component& component, const OperationInfo& operation, const Value& arg) override;
    void invoke(Component& component, std::string_view operation, float delay, float period) override;
    void cancel_invokes(Component& component) override;
    std::uint64_t call_at(Component& component, double game_time, void (*fire)(Component&, std::uint64_t)) override;
    void start_routine(Component& component, Routine routine) override;
    Scheduler& scheduler() override { return *scheduler_; }
    void log_failure(const Component& component, const char* hook, const std::string& what) override;

    Time& time() override { return *time_; }
    const Time& time() const override { return *time_; }
    Log& log() override { return *log_; }
    const Log& log() const override { return *log_; }
    Random& random() override { return *random_; }
    Input& input() override { return *input_; }
    const Input& input() const override { return *input_; }
    ProgressStore& store() override { return *store_; }
    const ProgressStore& store() const override { return *store_; }
    Assets& assets() override { return *assets_; }
    const Assets& assets() const override { return *assets_; }
    AudioMixer& audio() override { return *audio_; }
    const AudioMixer& audio() const override { return *audio_; }
    Browser& browser() override { return *browser_; }
    const Browser& browser() const override { return *browser_; }
    AdServices& ads() override { return *ads_; }
    const AdServices& ads() const override { return *ads_; }
    bool runs_on_ios() const override { return options_.device == DevicePlatform::ios; }
    bool can_quit() const override { return options_.can_quit; }
    void request_quit() override { quit_requested_ = options_.can_quit; }
    bool quit_requested() const override { return quit_requested_; }
    PhysicsWorld& physics() override { return *physics_; }
    const PhysicsWorld& physics() const override { return *physics_; }
    float physics_alpha() const override;
    TagIndex& tags() override { return *tags_; }
    const TagIndex& tags() const override { return *tags_; }
    MovedList& moved() override { return *moved_; }
    const MovedList& moved() const override { return *moved_; }
    DrawList& draw_list() override { return *draw_list_; }
    const DrawList& draw_list() const override { return *draw_list_; }
    DebugDraw& debug_draw() override { return *debug_draw_; }
    const DebugDraw& debug_draw() const override { return *debug_draw_; }
    AnimationStage& animation() override { return *animation_; }
    const AnimationStage& animation() const override { return *animation_; }
    std::string link(const std::string& name) override;
    const EngineOptions& options() const override { return options_; }

    // Lifecycle plumbing for SceneObject and Component.
    void object_activated(SceneObject& object);
    void object_deactivated(SceneObject& object);
    void component_enabled_changed(Component& component);
    void detach_root(SceneObject& object);
    void attach_root(std::shared_ptr<SceneObject> object);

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

}  // namespace cs
