#pragma once

#include <string>

#include "platform/core/Registry.h"

namespace cs {

// A UI action or animation event written in a scene file: which object, which component class,
// which operation, and the one argument (int, float, bool or string) it is called with.
//   {"target": "GameManager", "call": "GameManager.OnFire"}
struct Binding {
    Ref<SceneObject> target;
    const ClassInfo* cls = nullptr;
    const OperationInfo* operation = nullptr;
    Value arg;
    std::string target_path;

    // Calls the operation on the target's first component of the class; logs when it is gone.
    void invoke(Engine& engine) const;
};

template <>
struct FieldCodec<Binding> {
    static const char* kind() { return "binding"; }
    static std::optional<std::string> check(const Value& v);
    static Binding decode(const Value& v, RefResolver& r);
    static Value encode(const Binding& b);
};

}  // namespace cs
