#include "platform/core/Engine.h"

#include <algorithm>
#include <filesystem>

#include "platform/anim/AnimationStage.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/HookList.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/MovedList.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scheduler.h"
#include "platform/core/TagIndex.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/Value.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/DrawList.h"
#include "platform/scene/Assets.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/services/AdServices.h"
#include "platform/services/Browser.h"
#include "platform/store/ProgressStore.h"
#include "platform/store/StoreRules.h"

#ifndef CITYSTRIKE_ASSET_DIR
#define CITYSTRIKE_ASSET_DIR "assets"
#endif

namespace cs {

struct Engine::DelayedDestroy {
    std::weak_ptr<SceneObject> object;
    double due;
};

namespace {

// Time comparisons forgive the rounding of summed frame times: a call due at 2 s runs in the
// frame whose clock reads 1.9999999.
constexpr double time_epsilon = 1e-7;

void set_live(SceneObject& object, bool live, const std::function<void(SceneObject&, bool)>& mark) {
    mark(object, live);
    for (const auto& child : object.children()) set_live(*child, live, mark);
}

}  // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      time_(std::make_unique<Time>()),
      log_(std::make_unique<Log>()),
      random_(std::make_unique<Random>(options_.seed)),
      input_(std::make_unique<Input>()),
      audio_(std::make_unique<AudioMixer>()),
      tags_(std::make_unique<TagIndex>()),
      moved_(std::make_unique<MovedList>()),
      frame_hooks_(std::make_unique<HookList>()),
      physics_step_hooks_(std::make_unique<HookList>()),
      scheduler_(std::make_unique<Scheduler>(*this)) {
    if (options_.asset_dir.empty()) options_.asset_dir = CITYSTRIKE_ASSET_DIR;
    store_ =
        std::make_unique<ProgressStore>(options_.store_path, [this](const std::string& line) { log_->write(line); });
    assets_ = std::make_unique<Assets>(options_.asset_dir);
    browser_ = std::make_unique<Browser>(*log_, options_.headless);
    ads_ = std::make_unique<AdServices>(
        *log_, AdSettings::load(assets_->resource_path("settings/ads.json"), options_.ad_settings), options_.headless);
    physics_ = std::make_unique<PhysicsWorld>(*this);
    debug_draw_ = std::make_unique<DebugDraw>(*this);
    draw_list_ = std::make_unique<DrawList>(*this);
    animation_ = std::make_unique<AnimationStage>(*this);
    clone_builder_ = std::make_unique<SceneBuilder>(*this, *assets_);
    try {
        if (std::filesystem::exists(assets_->resource_path("settings/progress.json")))
            store_->set_rules(read_store_rules(assets_->settings("progress"), "settings/progress.json"));
    } catch (const AssetError& e) {
        // Without its rules the store keeps every key shared, as stores did before campaigns
        // kept their own progress: nothing is lost, only the scoping is missing.
        log_->write(std::string("progress store: ") + e.what() + "; every key is shared by the campaigns");
    }
    assets_->use_campaign(starting_campaign());
    scope_store();
}

// Each campaign keeps its own mission progress; the settings name the keys the game shares.
void Engine::scope_store() {
    if (!store_->rules_set()) return;
    store_->set_scope(assets_->campaign().name);
}

// The campaign named in the options, else the one the player chose last, else the default. A
// kept name that is no campaign of these assets (a damaged or older store) is not an error.
std::string Engine::starting_campaign() {
    if (!options_.campaign.empty()) return options_.campaign;
    const std::string kept = store_->get_string(campaign_key);
    if (kept.empty()) return default_campaign;
    if (assets_->has_campaign(kept)) return kept;
    log_->write("progress store: \"" + kept + "\" is no campaign here; starting " + default_campaign);
    return default_campaign;
}

Engine::~Engine() {
    teardown_scene();
    // Objects kept across loads leave as a scene's do: switched off first, so that every
    // service they registered with lets go of them before they are freed.
    for (auto& root : persistent_roots_) {
        root->destroy_pending_ = true;
        root->refresh_active(false);
    }
    for (auto& root : persistent_roots_) set_live(*root, false, [](SceneObject& o, bool l) { o.set_live(l); });
    scheduler_->clear();
    store_->save();
}

// ---- the frame -------------------------------------------------------------------------

// One frame. The stages run in this order, and nowhere else:
//   1. start hooks of components that became active and enabled since the last frame
//   2. input: virtual buttons queued since the last frame take effect; the ad services hand
//      over their due events (they count unscaled time). A frame that begins under a full-screen
//      ad runs only the ad services and rendering: the ad covers the app, as on a phone, and
//      the game stands still behind it.
//   3. physics steps, each of a fixed 0.02 s of game time, as many as the frame's game time
//      covers: physics-step hooks, the physics world, then trigger and collision hooks
//   4. start hooks of components switched on during physics, then the frame hooks
//   5. delayed and repeating calls that are due, then routine resumptions that are due
//   6. animation: every active animator and clip player advances, fires the events it passed,
//      writes its poses, then root motion hooks
//   7. end-of-frame destroys (also those whose delay ran out)
//   8. a pending scene load
//   9. the progress store's write-through, then rendering (desktop only)
// At time scale 0 the game clock stands still: no physics step runs and no call or routine
// wait advances, while stages 1, 2, 4 and the rest still run.
void Engine::step(double unscaled_dt) {
    ++frame_count_;
    time_->unscaled_delta = static_cast<float>(unscaled_dt);
    time_->unscaled_time += unscaled_dt;
    if (ads_->showing()) {
        time_->frame_delta = 0.0f;
        ads_->update(time_->unscaled_time);
        if (render) render();
        return;
    }
    time_->frame_delta = static_cast<float>(unscaled_dt * time_->time_scale);
    time_->game_time += unscaled_dt * time_->time_scale;

    run_starts();
    input_->begin_frame();
    ads_->update(time_->unscaled_time);
    run_physics_steps();
    run_starts();
    run_frame_hooks();
    scheduler_->run_calls();
    scheduler_->run_routines();
    animation_->run(time_->frame_delta);
    run_destroys();
    run_pending_load();
    store_->tick();
    if (render) render();
    // The moved list lasts a frame; physics takes in its last moves before it starts afresh.
    physics_->sync();
    moved_->clear();
}

void Engine::run_starts() {
    // Starting one component may switch on others; they start in the same pass.
    for (int pass = 0; pass < 16 && !pending_starts_.empty(); ++pass) {
        std::vector<std::weak_ptr<Component>>& batch = scratch_starts_;
        batch.clear();
        batch.swap(pending_starts_);
        for (const auto& weak : batch) {
            auto c = weak.lock();
            if (!c || c->started_) continue;
            c->start_queued_ = false;
            if (!c->active_and_enabled()) continue;  // queued again when it is switched on
            c->started_ = true;
            guarded(*c, "on_start", [&] { c->on_start(); });
        }
        batch.clear();
    }
}

void Engine::run_physics_steps() {
    physics_accumulator_ += time_->frame_delta;
    int steps = 0;
    while (physics_accumulator_ + time_epsilon >= time_->fixed_step && steps < 50) {
        physics_accumulator_ -= time_->fixed_step;
        ++steps;
        time_->in_physics_step = true;
        physics_step_hooks_->run([this](Component& c) {
            if (c.started_ && c.active_and_enabled()) guarded(c, "on_physics_step", [&c] { c.on_physics_step(); });
        });
        physics_->step(time_->fixed_step);  // simulates, then runs the trigger and collision hooks
        time_->in_physics_step = false;
    }
    if (steps == 50) physics_accumulator_ = 0.0;  // a stalled frame does not snowball
}

void Engine::run_frame_hooks() {
    frame_hooks_->run([this](Component& c) {
        if (c.started_ && c.active_and_enabled()) guarded(c, "on_frame", [&c] { c.on_frame(); });
    });
}

void Engine::run_destroys() {
    for (auto& d : delayed_destroys_)
        if (d.due <= time_->game_time + time_epsilon) {
            if (auto o = d.object.lock()) destroy(*o);
            d.object.reset();
        }
    std::erase_if(delayed_destroys_, [](const DelayedDestroy& d) { return d.object.expired(); });

    std::vector<std::weak_ptr<Component>>& components = scratch_component_destroys_;
    components.clear();
    components.swap(component_destroy_queue_);
    for (const auto& weak : components)
        if (auto c = weak.lock()) {
            SceneObject& o = c->object();
            if (c->enable_called_) {
                c->enable_called_ = false;
                leave_hook_lists(*c);
                guarded(*c, "on_disable", [&] { c->on_disable(); });
            }
            scheduler_->end_routines_of(*c);
            std::erase(o.components_, c);
            ++o.components_version_;
        }
    components.clear();

    std::vector<std::weak_ptr<SceneObject>>& objects = scratch_destroys_;
    objects.clear();
    objects.swap(destroy_queue_);
    for (const auto& weak : objects)
        if (auto o = weak.lock()) remove_object(*o);
    objects.clear();
}

void Engine::run_pending_load() {
    if (!pending_load_) return;
    PendingLoad load = *pending_load_;
    pending_load_.reset();
    if (!load.campaign.empty()) {
        run_campaign_switch(load.campaign);
        return;
    }
    std::string name = load.name;
    if (load.position >= 0) {
        const auto& scenes = assets_->campaign().scenes;
        if (static_cast<std::size_t>(load.position) >= scenes.size()) {
            log_->write("cannot load scene position " + std::to_string(load.position) + ": the scene list has " +
                        std::to_string(scenes.size()) + " scenes");
            return;
        }
        name = scenes[static_cast<std::size_t>(load.position)].first;
    }
    try {
        load_scene_now(name);
    } catch (const AssetError& e) {
        log_->write(std::string("cannot load scene \"") + name + "\": " + e.what());
    }
}

// ---- scenes ----------------------------------------------------------------------------

void Engine::load_scene(const std::string& name) { pending_load_ = PendingLoad{name, -1, {}}; }

void Engine::load_scene(int position) { pending_load_ = PendingLoad{{}, position, {}}; }

void Engine::switch_campaign(const std::string& name) { pending_load_ = PendingLoad{{}, -1, name}; }

void Engine::run_campaign_switch(const std::string& campaign) {
    Campaign previous = assets_->campaign();
    try {
        Campaign next = assets_->read_campaign(campaign);
        if (next.scenes.size() < 2) throw AssetError("campaigns/" + campaign + ".json: has no main menu (position 1)");
        const std::string menu = next.scenes[1].first;
        assets_->use_campaign(std::move(next));
        scope_store();
        load_scene_now(menu);
    } catch (const AssetError& e) {
        assets_->use_campaign(std::move(previous));
        scope_store();
        log_->write("cannot switch to campaign \"" + campaign + "\": " + e.what());
    }
}

void Engine::load_scene_now(const std::string& name) {
    const auto index = assets_->campaign().find(name);
    if (!index) throw AssetError("the campaign \"" + assets_->campaign().name + "\" has no scene \"" + name + "\"");
    const auto& [scene_name, file] = assets_->campaign().scenes[*index];
    SceneBuilder builder(*this, *assets_);
    auto built = builder.build(*assets_->scene_file(file));

    store_->save();
    teardown_scene();
    scene_name_ = scene_name;
    scene_roots_ = std::move(built);
    for (auto& root : scene_roots_) set_live(*root, true, [](SceneObject& o, bool l) { o.set_live(l); });
    // A copy: creation hooks may add roots (clones) or move them (objects kept across loads).
    const auto roots_built = scene_roots_;
    for (const auto& root : roots_built) root->refresh_active(true);
}

void Engine::teardown_scene() {
    pending_load_.reset();
    auto old = std::move(scene_roots_);
    scene_roots_.clear();
    for (auto& root : old) {
        root->destroy_pending_ = true;
        root->refresh_active(false);
    }
    for (auto& root : old) set_live(*root, false, [](SceneObject& o, bool l) { o.set_live(l); });
    scheduler_->forget_ended_routines();
    old.clear();
}

// ---- objects ---------------------------------------------------------------------------

std::vector<SceneObject*> Engine::roots() const {
    std::vector<SceneObject*> out;
    for (const auto& r : scene_roots_) out.push_back(r.get());
    for (const auto& r : persistent_roots_) out.push_back(r.get());
    return out;
}

namespace {

// Depth first in scene order; false from `visit` stops the walk. A template, not a
// std::function, because the finds below run every frame.
template <class Visit>
bool walk_from(SceneObject& o, bool active_only, Visit& visit) {
    if (active_only && !o.active_in_hierarchy()) return true;  // nor is anything below it
    if (!visit(o)) return false;
    const auto& children = o.children();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (!walk_from(*children[i], active_only, visit)) return false;
    return true;
}

template <class Visit>
void walk_roots(const std::vector<std::shared_ptr<SceneObject>>& scene,
                const std::vector<std::shared_ptr<SceneObject>>& persistent, bool active_only, Visit visit) {
    for (std::size_t i = 0; i < scene.size(); ++i)
        if (!walk_from(*scene[i], active_only, visit)) return;
    for (std::size_t i = 0; i < persistent.size(); ++i)
        if (!walk_from(*persistent[i], active_only, visit)) return;
}

}  // namespace

void Engine::for_each_object(const std::function<bool(SceneObject&)>& visit) const {
    walk_roots(scene_roots_, persistent_roots_, false, [&](SceneObject& o) { return visit(o); });
}

Component* Engine::find_first_component(bool (*match)(const Component&)) const {
    Component* found = nullptr;
    walk_roots(scene_roots_, persistent_roots_, false, [&](SceneObject& o) {
        if (!o.active_in_hierarchy()) return true;
        for (const auto& c : o.components())
            if (match(*c)) {
                found = c.get();
                return false;
            }
        return true;
    });
    return found;
}

void Engine::visit_active_components(const std::function<void(Component&)>& visit) const {
    walk_roots(scene_roots_, persistent_roots_, false, [&](SceneObject& o) {
        if (o.active_in_hierarchy())
            for (const auto& c : o.components()) visit(*c);
        return true;
    });
}

SceneObject* Engine::find_path(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (SceneObject* root : roots()) {
        if (root->name() != first) continue;
        if (slash == std::string_view::npos) return root;
        if (SceneObject* found = root->find_child(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

SceneObject* Engine::find(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) {
        SceneObject* o = find_path(name);
        return o && o->active_in_hierarchy() ? o : nullptr;
    }
    SceneObject* found = nullptr;
    walk_roots(scene_roots_, persistent_roots_, true, [&](SceneObject& o) {
        if (!o.destroy_pending() && o.name() == name) found = &o;
        return found == nullptr;
    });
    return found;
}

// Calls `visit(SceneObject&)` (false stops) for each active live object with `tag`. Tagged
// objects come from the index, in the order they joined the world; the default tag, which
// nearly everything carries, is walked for.
template <class Visit>
void Engine::visit_tagged(std::string_view tag, Visit visit) const {
    if (tag == TagIndex::untagged) {
        walk_roots(scene_roots_, persistent_roots_, true,
                   [&](SceneObject& o) { return o.destroy_pending() || o.tag() != tag || visit(o); });
    } else if (const std::vector<SceneObject*>* tagged = tags_->find(tag)) {
        for (SceneObject* o : *tagged)
            if (o->active_in_hierarchy() && !o->destroy_pending() && !visit(*o)) return;
    }
}

SceneObject* Engine::find_with_tag(std::string_view tag) const {
    SceneObject* found = nullptr;
    visit_tagged(tag, [&](SceneObject& o) {
        found = &o;
        return false;
    });
    return found;
}

std::vector<SceneObject*> Engine::find_all_with_tag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    find_all_with_tag(tag, out);
    return out;
}

void Engine::find_all_with_tag(std::string_view tag, std::vector<SceneObject*>& out) const {
    out.clear();
    visit_tagged(tag, [&](SceneObject& o) {
        out.push_back(&o);
        return true;
    });
}

SceneObject& Engine::create_object(std::string name, SceneObject* parent) {
    auto object = make_pooled<SceneObject>(this, std::move(name));
    object->parent_ = parent;
    object->set_live(true);
    if (parent)
        parent->children_.push_back(object);
    else
        scene_roots_.push_back(object);
    object->refresh_active(parent ? parent->active_in_hierarchy() : true);
    return *object;
}

Ref<SceneObject> Engine::clone(const Template& templ, const Vec3& position, const Quat& rotation) {
    std::shared_ptr<SceneObject> object;
    try {
        object = clone_builder_->build(templ.spec());
    } catch (const AssetError& e) {
        throw PlatformError(std::string("cannot clone \"") + templ.name() + "\": " + e.what());
    }
    object->set_local_position(position);
    object->set_local_rotation(rotation);
    set_live(*object, true, [](SceneObject& o, bool l) { o.set_live(l); });
    scene_roots_.push_back(object);
    object->refresh_active(true);
    return Ref<SceneObject>(object);
}

void Engine::destroy(SceneObject& object, float delay) {
    if (delay > 0.0f) {
        delayed_destroys_.push_back({object.weak_from_this(), time_->game_time + delay});
        return;
    }
    if (object.destroy_pending_) return;
    std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
        o.destroy_pending_ = true;
        for (const auto& c : o.children()) mark(*c);
    };
    mark(object);
    destroy_queue_.push_back(object.weak_from_this());
}

void Engine::destroy(Component& component) { component_destroy_queue_.push_back(component.weak_from_this()); }

void Engine::remove_object(SceneObject& object) {
    auto keep = object.shared_from_this();
    object.refresh_active(false);
    set_live(object, false, [](SceneObject& o, bool l) { o.set_live(l); });
    std::function<void(SceneObject&)> end = [&](SceneObject& o) {
        for (const auto& c : o.components()) scheduler_->end_routines_of(*c);
        for (const auto& child : o.children()) end(*child);
    };
    end(object);
    if (object.parent_) {
        std::erase(object.parent_->children_, keep);
        object.parent_ = nullptr;
        object.invalidate_world();
    } else {
        std::erase(scene_roots_, keep);
        std::erase(persistent_roots_, keep);
    }
}

void Engine::keep_across_loads(SceneObject& object) {
    if (object.parent_) object.set_parent(nullptr);
    auto keep = object.shared_from_this();
    if (std::find(persistent_roots_.begin(), persistent_roots_.end(), keep) != persistent_roots_.end()) return;
    std::erase(scene_roots_, keep);
    persistent_roots_.push_back(keep);
    std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
        o.persistent_ = true;
        for (const auto& c : o.children()) mark(*c);
    };
    mark(object);
    frame_hooks_->reorder();  // the kept ones run after the scene's
    physics_step_hooks_->reorder();
}

void Engine::detach_root(SceneObject& object) {
    auto keep = object.shared_from_this();
    std::erase(scene_roots_, keep);
    std::erase(persistent_roots_, keep);
}

void Engine::attach_root(std::shared_ptr<SceneObject> object) { scene_roots_.push_back(std::move(object)); }

std::string Engine::link(const std::string& name) {
    try {
        const Value links = assets_->settings("links");
        if (const Value* v = links.find(name); v && v->is_string()) return v->as_string();
    } catch (const AssetError& e) {
        log_->write(e.what());
    }
    log_->write("no link named \"" + name + "\" in settings/links.json");
    return {};
}

// ---- lifecycle -------------------------------------------------------------------------

void Engine::object_activated(SceneObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        auto c = object.components_[i];
        if (!c->created_) {
            c->created_ = true;
            guarded(*c, "on_create", [&] { c->on_create(); });
        }
        if (object.active_in_hierarchy_ && !object.destroy_pending_ && c->enabled_ && !c->enable_called_) {
            c->enable_called_ = true;
            join_hook_lists(*c);
            guarded(*c, "on_enable", [&] { c->on_enable(); });
            if (!c->started_ && !c->start_queued_) {
                c->start_queued_ = true;
                pending_starts_.push_back(c);
            }
        }
    }
}

void Engine::object_deactivated(SceneObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        auto c = object.components_[i];
        if (c->enable_called_) {
            c->enable_called_ = false;
            leave_hook_lists(*c);
            guarded(*c, "on_disable", [&] { c->on_disable(); });
        }
        scheduler_->end_routines_of(*c);
    }
}

// A component is on the list of each per-frame or per-step hook its class has from its
// on_enable to its on_disable.
void Engine::join_hook_lists(Component& c) {
    if (c.has_hook(Component::frame_hook)) frame_hooks_->add(c);
    if (c.has_hook(Component::physics_step_hook)) physics_step_hooks_->add(c);
}

void Engine::leave_hook_lists(Component& c) {
    if (c.has_hook(Component::frame_hook)) frame_hooks_->remove(c);
    if (c.has_hook(Component::physics_step_hook)) physics_step_hooks_->remove(c);
}

void Engine::component_enabled_changed(Component& c) {
    if (!c.object_->active_in_hierarchy_) return;
    if (c.enabled_ && !c.enable_called_) {
        c.enable_called_ = true;
        join_hook_lists(c);
        guarded(c, "on_enable", [&] { c.on_enable(); });
        if (!c.started_ && !c.start_queued_) {
            c.start_queued_ = true;
            pending_starts_.push_back(c.weak_from_this());
        }
    } else if (!c.enabled_ && c.enable_called_) {
        c.enable_called_ = false;
        leave_hook_lists(c);
        guarded(c, "on_disable", [&] { c.on_disable(); });
    }
}

// ---- calls -----------------------------------------------------------------------------

void Engine::log_failure(const Component& component, const char* hook, const std::string& what) {
    const std::string where = component.object_ ? component.object_->path() : std::string("?");
    log_->write("[" + (component.info_ ? component.info_->name : std::string("?")) + "." + hook + " on " + where +
                "] " + what);
}

bool Engine::call(Component& component, std::string_view operation) { return call(component, operation, Value{}); }

bool Engine::call(Component& component, std::string_view operation, const Value& arg) {
    const OperationInfo* op = component.info().operation(operation);
    if (!op) return false;
    call(component, *op, arg);
    return true;
}

void Engine::call(Component& component, const OperationInfo& operation, const Value& arg) {
    auto coerced = coerce_arg(operation.arg, arg);
    if (!coerced) {
        log_failure(component, operation.name.c_str(),
                    std::string("wants ") + arg_kind_name(operation.arg) + ", got " + arg.to_json());
        return;
    }
    guarded(component, operation.name.c_str(), [&] { operation.call(component, *coerced); });
}

void Engine::invoke(Component& component, std::string_view operation, float delay, float period) {
    const OperationInfo* op = component.info().operation(operation);
    if (!op || op->arg != ArgKind::none) {
        log_->write(component.info().name + " has no operation \"" + std::string(operation) +
                    "\" without arguments to call");
        return;
    }
    scheduler_->invoke(component, *op, delay, period);
}

void Engine::cancel_invokes(Component& component) { scheduler_->cancel_invokes(component); }

std::uint64_t Engine::call_at(Component& component, double game_time, void (*fire)(Component&, std::uint64_t)) {
    return scheduler_->call_at(component, game_time, fire);
}

void Engine::start_routine(Component& component, Routine routine) {
    scheduler_->start_routine(component, std::move(routine));
}

float Engine::physics_alpha() const {
    return time_->fixed_step > 0.0f ? static_cast<float>(physics_accumulator_ / time_->fixed_step) : 0.0f;
}

}  // namespace cs
