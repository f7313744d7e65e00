#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace cs {

struct ControllerSpec;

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
    static Value encode(const ControllerRef& c);
};

// An animation controller: the named bool, float and trigger parameters of its controller file.
// Setting a parameter the controller does not have logs a line and changes nothing.
class Animator : public Component {
public:
    ControllerRef controller;

    void on_create() override;

    void set_bool(const std::string& name, bool value);
    bool get_bool(const std::string& name) const;
    void set_float(const std::string& name, float value);
    float get_float(const std::string& name) const;
    void set_trigger(const std::string& name);
    void reset_trigger(const std::string& name);

    struct Parameter {
        std::string name;
        int kind;  // ControllerSpec::Kind
        float value;
    };
    const std::vector<Parameter>& parameters() const { return parameters_; }

private:
    Parameter* find(const std::string& name, int kind);
    const Parameter* find(const std::string& name) const;
    void ensure_parameters();
    std::vector<Parameter> parameters_;
    bool ready_ = false;
};

}  // namespace cs
