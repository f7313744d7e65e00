#pragma once

#include <memory>
#include <string>

#include "platform/core/Register.h"

namespace cs {

struct OperationInfo;
class World;

// A UI action or animation event written in a scene file: which object, which component class,
// which operation, and the one argument (int, float, bool or string) it is called with.
//   {"target": "GameManager", "call": "GameManager.OnFire"}
struct Binding {
    Ref<SceneObject> target;
    const ClassInfo* cls = nullptr;
    const OperationInfo* operation = nullptr;
    // Kept behind a pointer, so that a source holding bindings (every button) needs no Value.h.
    std::shared_ptr<const Value> arg;  // null: the operation takes none
    std::string target_path;

    // Calls the operation on the target's first component of the class; logs when it is gone.
    void invoke(World& engine) const;
    // The same with another argument (a button's state).
    void invoke(World& engine, const Value& with) const;
};

// A UI action that takes the button's state: its operation, which takes one bool, is called with
// true when the pointer goes down on the button and false when it comes up. No "arg" is written.
//   {"target": "Hud", "call": "GamePlayCanvasManager.UP"}
struct StateBinding {
    Binding binding;

    void invoke(World& engine, bool state) const;
};

template <>
struct FieldCodec<Binding> {
    static const char* kind() { return "binding"; }
    static std::optional<std::string> check(const Value& v);
    static Binding decode(const Value& v, RefResolver& r);
    static void encode(const Binding& b, Value& out);
};

template <>
struct FieldCodec<StateBinding> {
    static const char* kind() { return "state binding"; }
    static std::optional<std::string> check(const Value& v);
    static StateBinding decode(const Value& v, RefResolver& r);
    static void encode(const StateBinding& b, Value& out) { FieldCodec<Binding>::encode(b.binding, out); }
};

}  // namespace cs
