#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationStage.h"
#include "platform/anim/ClipMixer.h"
#include "platform/core/Register.h"

namespace cs {

// The controller file an animator plays (assets/controllers/NAME.json).
struct ControllerRef {
    std::shared_ptr<const ControllerSpec> spec;
};

template <>
struct FieldCodec<ControllerRef> {
    static const char* kind() { return "controller"; }
    static std::optional<std::string> check(const Value& v) {
        return expect_kind(v, v.is_string() || v.is_null(), "a controller name");
    }
    static ControllerRef decode(const Value& v, RefResolver& r);
    static void encode(const ControllerRef& c, Value& out);
};

// An animation controller: the named bool, float and trigger parameters of its controller file
// and, when the file has states, the state machine that plays their clips on this object's
// children. Setting a parameter the controller does not have logs a line and changes nothing.
class Animator : public Animated {
public:
    ControllerRef controller;
    // Each frame, after the poses, the components of this object get on_root_motion and move it.
    bool apply_root_motion = false;

    void on_create() override;

    void set_bool(const std::string& name, bool value);
    bool get_bool(const std::string& name) const;
    void set_float(const std::string& name, float value);
    float get_float(const std::string& name) const;
    void set_trigger(const std::string& name);
    void reset_trigger(const std::string& name);

    // The state playing now, or "" for a controller without states.
    const std::string& state() const;
    // Clip lengths played in the current state (1.5: halfway through its second loop).
    float state_time() const { return mixer_.normalized_time(); }

    struct Parameter {
        std::string name;
        int kind;  // ControllerSpec::Kind
        float value;
    };
    const std::vector<Parameter>& parameters() const {
        const_cast<Animator*>(this)->ensure_parameters();  // a cache of the controller's, made on first use
        return parameters_;
    }

    void animate(float dt) override;

private:
    Parameter* find(const std::string& name, int kind);
    const Parameter* find(const std::string& name) const;
    void ensure_parameters();
    bool holds(const ControllerSpec::Condition& c) const;
    void take_transition();
    void enter(int state, float fade);

    std::vector<Parameter> parameters_;
    const ControllerSpec* built_for_ = nullptr;
    int state_ = -1;
    ClipMixer mixer_;
    std::vector<const ClipSpec::Event*> passed_;
};

}  // namespace cs
