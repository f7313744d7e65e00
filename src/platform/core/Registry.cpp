#include "platform/core/Registry.h"

#include <functional>

#include "platform/core/Error.h"
#include "platform/core/SceneObject.h"

namespace cs {

const FieldInfo* ClassInfo::field(std::string_view wanted) const {
    for (const auto& f : fields)
        if (f.name == wanted) return &f;
    return nullptr;
}

const OperationInfo* ClassInfo::operation(std::string_view wanted) const {
    for (const auto& o : operations)
        if (o.name == wanted) return &o;
    return nullptr;
}

Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

void Registry::add(std::unique_ptr<ClassInfo> info) {
    classes_.push_back(std::move(info));
    merged_ = false;
}

void Registry::merge_bases() const {
    if (merged_) return;
    merged_ = true;
    std::function<void(ClassInfo&, const ClassInfo&)> take = [&](ClassInfo& into, const ClassInfo& from) {
        for (const auto& base_type : from.bases)
            for (const auto& candidate : classes_)
                if (candidate->type == base_type) {
                    for (const auto& f : candidate->fields)
                        if (!into.field(f.name)) into.fields.push_back(f);
                    for (const auto& o : candidate->operations)
                        if (!into.operation(o.name)) into.operations.push_back(o);
                    take(into, *candidate);
                }
    };
    for (const auto& info : classes_) {
        take(*info, *info);
        info->bases.clear();
    }
}

const ClassInfo* Registry::find(const std::string& name) const {
    merge_bases();
    for (const auto& info : classes_)
        if (info->name == name) return info.get();
    return nullptr;
}

const ClassInfo* Registry::find(std::type_index type) const {
    merge_bases();
    for (const auto& info : classes_)
        if (info->type == type) return info.get();
    return nullptr;
}

std::shared_ptr<Component> Registry::create(const ClassInfo& info) const {
    if (!info.create) throw AssetError("component class " + info.name + " cannot be made from a file");
    auto component = info.create();
    component->info_ = &info;
    return component;
}

const char* arg_kind_name(ArgKind kind) {
    switch (kind) {
        case ArgKind::none: return "no argument";
        case ArgKind::int_arg: return "an int";
        case ArgKind::float_arg: return "a float";
        case ArgKind::bool_arg: return "a bool";
        case ArgKind::string_arg: return "a string";
    }
    return "?";
}

std::optional<Value> coerce_arg(ArgKind kind, const Value& arg) {
    switch (kind) {
        case ArgKind::none:
            if (arg.is_null()) return Value();
            return std::nullopt;
        case ArgKind::int_arg:
            if (arg.is_int()) return arg;
            return std::nullopt;
        case ArgKind::float_arg:
            if (arg.is_number()) return Value(arg.as_number());
            return std::nullopt;
        case ArgKind::bool_arg:
            if (arg.is_bool()) return arg;
            return std::nullopt;
        case ArgKind::string_arg:
            if (arg.is_string()) return arg;
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> expect_kind(const Value& v, bool ok, const char* wanted) {
    if (ok) return std::nullopt;
    // A value of a million numbers would make a line of megabytes: its start says enough.
    std::string shown = v.to_json();
    if (shown.size() > 120) shown = shown.substr(0, 120) + "... (" + std::to_string(shown.size()) + " bytes)";
    return std::string("expected ") + wanted + ", got " + v.kind_name() + " " + shown;
}

std::string object_path_or_null(const SceneObject* object) { return object ? object->path() : std::string(); }

void throw_missing_component(const std::string& path, const char* type_name) {
    throw AssetError("object '" + path + "' has no " + type_name);
}

Value FieldCodec<Ref<SceneObject>>::encode(const Ref<SceneObject>& ref) {
    SceneObject* o = ref.get();
    return o ? Value(o->path()) : Value();
}

}  // namespace cs
