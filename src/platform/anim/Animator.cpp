/*
 * Keeps a controller's parameters and runs its states on a clip mixer. Parameters, mixer and
 * current state belong to one controller, and ensure_parameters resets them together when it is
 * replaced. Each animate call takes at most one transition, advances the clip, fires its events,
 * lets curves drive float parameters, writes the pose and then offers root motion. A value set
 * between frames is therefore seen at the next transition check.
 */
#include "platform/anim/Animator.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/scene/Assets.h"

namespace cs {

ControllerRef FieldCodec<ControllerRef>::decode(const Value& v, RefResolver& r) {
    // Null decodes to a reference without a spec, and encode turns that back into null.
    if (v.is_null()) return {};
    return ControllerRef{r.assets().controller(v.as_string())};
}

void FieldCodec<ControllerRef>::encode(const ControllerRef& c, Value& out) {
    out = c.spec ? Value(c.spec->name) : Value();
}

namespace {

constexpr int kind_bool = static_cast<int>(ControllerSpec::Kind::boolean);
constexpr int kind_float = static_cast<int>(ControllerSpec::Kind::floating);
constexpr int kind_trigger = static_cast<int>(ControllerSpec::Kind::trigger);

}  // namespace

CS_REGISTER(Animator) {
    cls.field("controller", &Animator::controller).field("apply_root_motion", &Animator::apply_root_motion);
    // Each parameter reads and sets like a field: `expect Hero Animator.Laser == true`; "state"
    // reads the state playing, unless a parameter has that name.
    cls.info().dynamic_get = [](const Component& c, const std::string& name) -> std::optional<Value> {
        const auto& animator = static_cast<const Animator&>(c);
        for (const auto& p : animator.parameters())
            if (p.name == name) {
                if (p.kind == kind_float) return Value(p.value);
                // Bools and triggers are stored as 0 or 1; a trigger reads true until a transition
                // consumes it or it is reset.
                return Value(p.value != 0.0f);
            }
        if (name == "state") return Value(animator.state());
        return std::nullopt;
    };
    cls.info().dynamic_set = [](Component& c, const std::string& name, const Value& v) {
        auto& a = static_cast<Animator&>(c);
        for (const auto& p : a.parameters())
            if (p.name == name) {
                // The value's type must match the parameter's kind: a number for a bool returns
                // false and changes nothing. For a trigger, true sets it and false resets it.
                if (p.kind == kind_float && v.is_number())
                    a.set_float(name, static_cast<float>(v.as_number()));
                else if (p.kind == kind_bool && v.is_bool())
                    a.set_bool(name, v.as_bool());
                else if (p.kind == kind_trigger && v.is_bool())
                    v.as_bool() ? a.set_trigger(name) : a.reset_trigger(name);
                else
                    return false;
                return true;
            }
        return false;
    };
}

void Animator::on_create() { ensure_parameters(); }

const std::string& Animator::state() const {
    static const std::string none;
    if (state_ < 0) return none;
    return controller.spec->states[static_cast<std::size_t>(state_)].name;
}

void Animator::enter(int state, float fade) {
    state_ = state;
    // The state number doubles as the mixer's clip index, because animate binds the clips in the
    // order of the states.
    mixer_.start(state, fade);
}

bool Animator::holds(const ControllerSpec::Condition& c) const {
    using Test = ControllerSpec::Condition::Test;
    const float v = parameters_[static_cast<std::size_t>(c.parameter)].value;
    switch (c.test) {
        case Test::is_true: return v != 0.0f;
        case Test::is_false: return v == 0.0f;
        // Both comparisons are strict, so a value equal to the threshold is neither above nor
        // below it.
        case Test::above: return v > c.threshold;
        case Test::below: return v < c.threshold;
    }
    return false;
}

// The first transition that may fire does, once per frame: from any state first (never into the
// state already playing, so a held "Death" does not restart the fall), then the current state's.
void Animator::take_transition() {
    const ControllerSpec& spec = *controller.spec;
    for (const auto& t : spec.transitions) {
        // Only transitions from any state are barred from re-entering the current state; a state's
        // own transition may lead back to itself and restart its clip.
        if (t.from == ControllerSpec::any_state ? t.to == state_ : t.from != state_) continue;
        // A negative exit time means there is none. With 0.9 the transition waits until nine
        // tenths of the first pass has played, and stays open in later loops because the
        // normalized time keeps growing.
        if (t.exit_time >= 0.0f && mixer_.normalized_time() < t.exit_time) continue;
        bool all = true;
        for (const auto& c : t.conditions) all = all && holds(c);
        if (!all) continue;
        // Only the transition that fires uses up its triggers, so a trigger tested by a transition
        // that failed stays set for later frames.
        for (const auto& c : t.conditions)
            if (spec.parameters[static_cast<std::size_t>(c.parameter)].kind == ControllerSpec::Kind::trigger)
                parameters_[static_cast<std::size_t>(c.parameter)].value = 0.0f;  // consumed
        enter(t.to, t.fade);
        return;
    }
}

void Animator::animate(float dt) {
    ensure_parameters();
    if (controller.spec && controller.spec->default_state >= 0) {
        const ControllerSpec& spec = *controller.spec;
        // The first frame with a controller binds the clips and enters the default state without a
        // fade; transitions are tested from the next frame on.
        if (!mixer_.bound()) {
            std::vector<ClipHandle> clips;
            for (const auto& s : spec.states) clips.push_back(s.clip);
            mixer_.bind(object(), clips, engine().log());
            enter(spec.default_state, 0.0f);
        } else {
            take_transition();
        }
        passed_.clear();
        // The state's speed scales the clip but not the fade: at speed 2 and dt 0.02 the clip
        // moves 0.04 seconds and the fade 0.02.
        mixer_.advance(dt * spec.states[static_cast<std::size_t>(state_)].speed, dt, passed_);
        fire(passed_, mixer_.clip(state_)->name);
        // An event may have switched this animator off or destroyed its object, so neither pose
        // nor root motion follows.
        if (!active_and_enabled() || object().destroy_pending()) return;
        // A float without a curve in the current clip keeps its value. One that has a curve is
        // overwritten here every frame, so a set_float on it lasts only until this point.
        for (std::size_t i = 0; i < parameters_.size(); ++i)
            if (parameters_[i].kind == kind_float)
                parameters_[i].value = mixer_.curve_value(parameters_[i].name, parameters_[i].value);
        mixer_.write_pose();
    }
    // Reached for a controller without states too, so root motion does not depend on a clip
    // playing.
    if (!apply_root_motion) return;
    // The size is read again on every turn because a called component may change the list.
    for (std::size_t i = 0; i < object().components().size(); ++i) {
        Component& c = *object().components()[i];
        if (c.active_and_enabled()) engine().guarded(c, "on_root_motion", [&c] { c.on_root_motion(); });
    }
}

// Parameters follow the controller they were made for: code may set `controller` after creation.
void Animator::ensure_parameters() {
    // An unchanged controller returns at once and keeps the current values, which lets the getters
    // and setters call this freely.
    if (built_for_ == controller.spec.get()) return;
    built_for_ = controller.spec.get();
    parameters_.clear();
    // A fresh mixer is unbound, which makes the next animate bind the new clips and enter the
    // default state.
    mixer_ = ClipMixer();
    state_ = -1;
    if (!controller.spec) return;
    for (const auto& p : controller.spec->parameters)
        parameters_.push_back({p.name, static_cast<int>(p.kind), p.default_value});
}

// Name and kind must both match, so set_bool on a float parameter logs it as missing and changes
// nothing.
Animator::Parameter* Animator::find(const std::string& name, int kind) {
    ensure_parameters();
    for (auto& p : parameters_)
        if (p.name == name && p.kind == kind) return &p;
    engine().log().write("Animator on \"" + object().path() + "\" has no " +
                         (kind == kind_float  ? "float"
                          : kind == kind_bool ? "bool"
                                              : "trigger") +
                         " parameter \"" + name + "\"");
    return nullptr;
}

// Used for reading: accepts a parameter of any kind and returns null without a log line when there
// is none.
const Animator::Parameter* Animator::find(const std::string& name) const {
    const_cast<Animator*>(this)->ensure_parameters();  // a cache of the controller's, made on first use
    for (const auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::set_bool(const std::string& name, bool value) {
    if (auto* p = find(name, kind_bool)) p->value = value ? 1.0f : 0.0f;
}

bool Animator::get_bool(const std::string& name) const {
    const auto* p = find(name);
    // Any nonzero value counts as true, so a float parameter at 0.3 reads true here.
    return p && p->value != 0.0f;
}

void Animator::set_float(const std::string& name, float value) {
    if (auto* p = find(name, kind_float)) p->value = value;
}

float Animator::get_float(const std::string& name) const {
    const auto* p = find(name);
    return p ? p->value : 0.0f;
}

void Animator::set_trigger(const std::string& name) {
    if (auto* p = find(name, kind_trigger)) p->value = 1.0f;
}

// Withdraws a trigger that no transition has consumed yet.
void Animator::reset_trigger(const std::string& name) {
    if (auto* p = find(name, kind_trigger)) p->value = 0.0f;
}

}  // namespace cs
