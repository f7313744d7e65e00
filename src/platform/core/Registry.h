#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Register.h"

// The registry's table: per class its fields and operations, as scene files, UI bindings,
// delayed calls and the sim client look them up. Classes enter it through CS_REGISTER
// (Register.h), which is all a component's source includes.
namespace cs {

class Assets;

// What a field value written as a path or a name refers to, in the file or scene at hand.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    // The object at `path`; throws AssetError when there is none.
    virtual std::shared_ptr<SceneObject> object_at(const std::string& path) = 0;
    // The template named `name`; throws AssetError when there is none.
    virtual Template template_named(const std::string& name) = 0;
    // The asset files, for fields that name a resource.
    virtual Assets& assets() = 0;
};

struct FieldInfo {
    std::string name;
    std::string kind;
    bool shared = false;  // class-wide
    MemberSlot member;    // the member (or the class-wide variable) it reads and sets
    FieldRead read = nullptr;
    FieldWrite write = nullptr;
    // An error message when the value cannot be of this field's kind, before anything resolves.
    FieldCheck check = nullptr;

    Value get(const Component& c) const;
    void set(Component& c, const Value& v, RefResolver& r) const { write(member, c, v, r); }
};

const char* arg_kind_name(ArgKind kind);
// The argument converted to `kind`, or nullopt when it does not fit.
std::optional<Value> coerce_arg(ArgKind kind, const Value& arg);

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::none;
    MemberSlot method;
    OperationCall invoke = nullptr;

    void call(Component& c, const Value& v) const { invoke(method, c, v); }
};

// Per class: its name, how to make one, its scene-set fields and its public operations.
class ClassInfo {
public:
    std::string name;
    std::type_index type{typeid(void)};
    CreateComponent create = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    // Fields that exist per instance rather than per class (an animator's parameters).
    std::optional<Value> (*dynamic_get)(const Component&, const std::string&) = nullptr;
    bool (*dynamic_set)(Component&, const std::string&, const Value&) = nullptr;
    std::vector<std::type_index> bases;

    const FieldInfo* field(std::string_view name) const;
    const OperationInfo* operation(std::string_view name) const;
};

// Every component class registers once, next to its definition, with CS_REGISTER.
class Registry {
public:
    static Registry& instance();
    void add(std::unique_ptr<ClassInfo> info);
    const ClassInfo* find(const std::string& name) const;
    const ClassInfo* find(std::type_index type) const;
    const std::vector<std::unique_ptr<ClassInfo>>& classes() const { return classes_; }
    // Makes a component of a registered class, ready to be added to an object.
    std::shared_ptr<Component> create(const ClassInfo& info) const;

private:
    void merge_bases() const;
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    // Cleared by add and set by the first lookup after it; mutable because the lookups are const.
    mutable bool merged_ = false;
};

}  // namespace cs
