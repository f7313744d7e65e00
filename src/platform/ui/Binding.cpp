/*
 * Reads, writes and runs the bindings that tie UI actions to component operations. One parser
 * serves both kinds of binding: check() returns its error text, while decode() parses again and
 * resolves the target object through the resolver. Class and operation are looked up by name at
 * load and kept as pointers, so invoke() only has to find the matching component on the target.
 */
#include "platform/ui/Binding.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Value.h"
#include "platform/core/World.h"

namespace cs {

namespace {

// The outcome of parse_call: when `error` is empty, both pointers are set. On an error either may
// still be null.
struct Parsed {
    const ClassInfo* cls = nullptr;
    const OperationInfo* operation = nullptr;
    std::string error;
};

// A state binding's operation takes the button's state, so the file gives none.
enum class ArgFrom { file, button_state };

Parsed parse_call(const Value& v, ArgFrom from = ArgFrom::file) {
    Parsed p;
    const Value* target = v.find("target");
    const Value* call = v.find("call");
    if (!v.is_map() || !target || !target->is_string() || !call || !call->is_string()) {
        p.error = "expected {\"target\": PATH, \"call\": \"Type.Operation\", \"arg\": optional}";
        return p;
    }
    // Extra keys are errors, so a misspelt "arg" is reported instead of being dropped and the
    // operation called without it.
    for (const auto& [key, value] : v.as_map())
        if (key != "target" && key != "call" && key != "arg") {
            p.error = "unknown key \"" + key + "\" in a binding";
            return p;
        }
    const std::string& text = call->as_string();
    // The split is at the first dot: "GameManager.OnFire" gives class "GameManager" and operation
    // "OnFire". Any later dot stays in the operation's name.
    const auto dot = text.find('.');
    if (dot == std::string::npos) {
        p.error = "\"call\" must be Type.Operation, got \"" + text + "\"";
        return p;
    }
    p.cls = Registry::instance().find(text.substr(0, dot));
    if (!p.cls) {
        p.error = "unknown component \"" + text.substr(0, dot) + "\"";
        return p;
    }
    p.operation = p.cls->operation(text.substr(dot + 1));
    if (!p.operation) {
        p.error = p.cls->name + " has no operation \"" + text.substr(dot + 1) + "\"";
        return p;
    }
    const Value* arg = v.find("arg");
    // The argument's type is tested before a stray "arg", so a wrong operation is reported first.
    // This path returns early because there is no file argument to coerce.
    if (from == ArgFrom::button_state) {
        if (p.operation->arg != ArgKind::bool_arg)
            p.error = p.cls->name + "." + p.operation->name + " takes " + arg_kind_name(p.operation->arg) +
                      ", not the button's state (a bool)";
        else if (arg)
            p.error = "a state binding takes no \"arg\": the button gives its state";
        return p;
    }
    // A missing "arg" is passed on as a null Value, leaving coerce_arg to decide whether the
    // operation's argument kind accepts that.
    if (!coerce_arg(p.operation->arg, arg ? *arg : Value()))
        p.error = p.cls->name + "." + p.operation->name + " takes " + arg_kind_name(p.operation->arg);
    return p;
}

// The target object, checked to carry the operation's class.
Ref<SceneObject> resolve_target(const std::string& path, const ClassInfo& cls, RefResolver& r) {
    auto target = r.object_at(path);
    // Classes are compared by the address of their ClassInfo, so the component's own info must be
    // the very one the registry returned. Failing here reports a missing component at load and not
    // at the first press.
    for (const auto& c : target->components())
        if (&c->info() == &cls) return Ref<SceneObject>(target);
    throw_missing_component(path, cls.name.c_str());
}

}  // namespace

std::optional<std::string> FieldCodec<Binding>::check(const Value& v) {
    Parsed p = parse_call(v);
    if (!p.error.empty()) return p.error;
    return std::nullopt;
}

// Needs a value that check() has accepted: the parse error is not looked at here, and the class,
// operation and coerced argument are dereferenced directly.
Binding FieldCodec<Binding>::decode(const Value& v, RefResolver& r) {
    Parsed p = parse_call(v);
    Binding b;
    b.target_path = v.find("target")->as_string();
    b.target = resolve_target(b.target_path, *p.cls, r);
    b.cls = p.cls;
    b.operation = p.operation;
    const Value* arg = v.find("arg");
    Value coerced = *coerce_arg(p.operation->arg, arg ? *arg : Value());
    // The argument is stored after coercion, in the operation's own kind. A null result leaves
    // `arg` empty, which encode() then omits.
    if (!coerced.is_null()) b.arg = std::make_shared<const Value>(std::move(coerced));
    return b;
}

void FieldCodec<Binding>::encode(const Binding& b, Value& out) {
    Value::Map m;
    // A live target is written with its present path, which may differ from the path read; once
    // the target is gone, the text from the file is kept.
    m.emplace_back("target", b.target ? Value(b.target->path()) : Value(b.target_path));
    m.emplace_back("call", b.cls && b.operation ? Value(b.cls->name + "." + b.operation->name) : Value());
    if (b.arg) m.emplace_back("arg", *b.arg);
    out = std::move(m);
}

std::optional<std::string> FieldCodec<StateBinding>::check(const Value& v) {
    Parsed p = parse_call(v, ArgFrom::button_state);
    if (!p.error.empty()) return p.error;
    return std::nullopt;
}

// Has the same precondition as the plain binding's decode(). `binding.arg` stays empty because the
// state is supplied at each call, so encoding writes no "arg".
StateBinding FieldCodec<StateBinding>::decode(const Value& v, RefResolver& r) {
    Parsed p = parse_call(v, ArgFrom::button_state);
    StateBinding s;
    s.binding.target_path = v.find("target")->as_string();
    s.binding.target = resolve_target(s.binding.target_path, *p.cls, r);
    s.binding.cls = p.cls;
    s.binding.operation = p.operation;
    return s;
}

// An empty `arg` becomes a null Value, so operations with and without an argument share one call
// path.
void Binding::invoke(World& engine) const { invoke(engine, arg ? *arg : Value()); }

void StateBinding::invoke(World& engine, bool state) const { binding.invoke(engine, Value(state)); }

void Binding::invoke(World& engine, const Value& with) const {
    // The target can disappear after loading, so it is fetched at each call and its absence is
    // logged, using the stored path since the object can no longer give its own.
    SceneObject* object = target.get();
    if (!object) {
        engine.log().write("UI action " + (cls ? cls->name : std::string("?")) + "." +
                           (operation ? operation->name : std::string("?")) + ": its target \"" + target_path +
                           "\" is gone");
        return;
    }
    for (const auto& c : object->components())
        if (&c->info() == cls) {
            engine.call(*c, *operation, with);
            // Returning at once limits the call to the first matching component, and the loop
            // never resumes over a component list that the operation may have changed.
            return;
        }
    engine.log().write("UI action: \"" + object->path() + "\" has no " + cls->name);
}

}  // namespace cs
