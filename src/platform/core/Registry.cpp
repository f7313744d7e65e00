/*
 * Keeps the table of component classes and converts Values to and from their fields and operation
 * arguments. Registration fills a ClassInfo between begin and finish, which hands it to the single
 * Registry; the next lookup folds inherited fields and operations into derived classes, so a
 * caller need not walk the bases. The FieldCodec specialisations share one pattern: check judges a
 * Value without resolving anything, decode converts one that passed, and encode writes a field
 * back as a Value.
 */
#include "platform/core/Registry.h"

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/core/Error.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/core/Value.h"

namespace cs {

// Returns a pointer into the fields vector, valid only until that vector grows. Registry::find
// merges the bases before it hands out a class, so that growth comes first.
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
    // Built on the first call, so a class that registers during static initialisation finds it
    // ready whatever order the source files initialise in.
    static Registry registry;
    return registry;
}

namespace registration {

// The caller owns the result through a bare pointer until finish wraps it in a unique_ptr, so a
// begin needs exactly one finish.
ClassInfo* begin(const char* name, std::type_index type, CreateComponent create) {
    auto* info = new ClassInfo;
    info->name = name;
    info->type = type;
    info->create = create;
    return info;
}

void finish(ClassInfo* info) { Registry::instance().add(std::unique_ptr<ClassInfo>(info)); }

void add_field(ClassInfo& info, const char* name, const char* kind, bool shared, const MemberSlot& member,
               FieldRead read, FieldWrite write, FieldCheck check) {
    FieldInfo f;
    f.name = name;
    f.kind = kind;
    f.shared = shared;
    f.member = member;
    f.read = read;
    f.write = write;
    f.check = check;
    info.fields.push_back(std::move(f));
}

void add_operation(ClassInfo& info, const char* name, ArgKind arg, const MemberSlot& method, OperationCall call) {
    OperationInfo o;
    o.name = name;
    o.arg = arg;
    o.method = method;
    o.invoke = call;
    info.operations.push_back(std::move(o));
}

void add_base(ClassInfo& info, std::type_index base) { info.bases.push_back(base); }

}  // namespace registration

void Registry::add(std::unique_ptr<ClassInfo> info) {
    classes_.push_back(std::move(info));
    // The next find merges again for the new class; classes merged earlier have empty base lists
    // by then and pass through unchanged.
    merged_ = false;
}

void Registry::merge_bases() const {
    if (merged_) return;
    merged_ = true;
    // Copies what the bases of `from` offer, then climbs to their own bases. A name already
    // present is skipped, so a class's own field beats an inherited one, and along one line of
    // descent the nearer base wins: if C derives from B and B from A, and both bases have `speed`,
    // C gets B's.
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
        // The inherited entries now sit in the class's own lists, so a class merged later finds
        // them there without climbing further. A base must be registered before its derived class
        // is merged, since the link is gone afterwards.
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
    // Points at the entry passed in, which must outlive the component, as the registry's own
    // entries do. SceneObject::add_component sees it set and skips its lookup by type.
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

// A null Value and nullopt differ here: ArgKind::none given null yields a present, null Value,
// while nullopt reports a misfit. Only float_arg converts, storing as_number(); int, bool and
// string arguments come back as they were.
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
    // The right side is built before the assignment, so the count is that of the full text: 5000
    // bytes of JSON become the first 120 and then "... (5000 bytes)".
    if (shown.size() > 120) shown = shown.substr(0, 120) + "... (" + std::to_string(shown.size()) + " bytes)";
    return std::string("expected ") + wanted + ", got " + v.kind_name() + " " + shown;
}

void throw_missing_component(const std::string& path, const char* type_name) {
    throw AssetError("object '" + path + "' has no " + type_name);
}

Value FieldInfo::get(const Component& c) const {
    Value out;
    read(member, c, out);
    return out;
}

int int_arg(const Value& arg) { return static_cast<int>(arg.as_int()); }
float float_arg(const Value& arg) { return static_cast<float>(arg.as_number()); }
bool bool_arg(const Value& arg) { return arg.as_bool(); }
const std::string& string_arg(const Value& arg) { return arg.as_string(); }

std::optional<std::string> check_int(const Value& v) { return expect_kind(v, v.is_int(), "an int"); }
std::optional<std::string> check_object_path(const Value& v) {
    return expect_kind(v, v.is_string() || v.is_null(), "an object path");
}
std::int64_t int_of(const Value& v) { return v.as_int(); }
void set_int(Value& out, std::int64_t i) { out = Value(i); }
std::shared_ptr<SceneObject> object_named(const Value& v, RefResolver& r) {
    return v.is_null() ? nullptr : r.object_at(v.as_string());
}
// A null Value means no reference and gives nullptr, whereas an object without the component
// throws. Among several matches, the first in the object's component order wins.
std::shared_ptr<Component> component_at(const Value& v, RefResolver& r, bool (*is_t)(const Component&),
                                        const char* type_name) {
    if (v.is_null()) return nullptr;
    const auto object = r.object_at(v.as_string());
    for (const auto& c : object->components())
        if (is_t(*c)) return c;
    throw_missing_component(v.as_string(), type_name);
}
void set_object_path(Value& out, const SceneObject* object) { out = object ? Value(object->path()) : Value(); }
bool is_list(const Value& v) { return v.is_list(); }
std::size_t list_size(const Value& v) { return v.as_list().size(); }
const Value& list_item(const Value& v, std::size_t i) { return v.as_list()[i]; }
void make_list(Value& out, std::size_t n) { out = Value(Value::List(n)); }
// std::get throws when `v` holds no list, so make_list has to run first, and `i` must stay below
// the size given to it.
Value& list_item(Value& v, std::size_t i) { return std::get<Value::List>(v.data)[i]; }

std::optional<std::string> FieldCodec<bool>::check(const Value& v) { return expect_kind(v, v.is_bool(), "a bool"); }
bool FieldCodec<bool>::decode(const Value& v, RefResolver&) { return v.as_bool(); }
void FieldCodec<bool>::encode(bool b, Value& out) { out = Value(b); }

std::optional<std::string> FieldCodec<std::int32_t>::check(const Value& v) {
    // as_int is read only once is_int holds. 2147483647 passes and 2147483648 does not, so the
    // narrowing cast in decode keeps the value.
    return expect_kind(v, v.is_int() && v.as_int() >= INT32_MIN && v.as_int() <= INT32_MAX, "an int within 32 bits");
}
std::int32_t FieldCodec<std::int32_t>::decode(const Value& v, RefResolver&) {
    return static_cast<std::int32_t>(v.as_int());
}
void FieldCodec<std::int32_t>::encode(std::int32_t i, Value& out) { out = Value(std::int64_t{i}); }

namespace {

bool fits_float(const Value& v) {
    // A float ends near 3.4e38, so 1e39 is turned away before a cast that could not represent it.
    // NaN fails too, because its comparison is false.
    return v.is_number() && std::abs(v.as_number()) <= static_cast<double>(std::numeric_limits<float>::max());
}

std::optional<std::string> check_numbers(const Value& v, std::size_t n, const char* wanted) {
    bool ok = v.is_list() && v.as_list().size() == n;
    if (ok)
        for (const auto& e : v.as_list()) ok = ok && fits_float(e);
    return expect_kind(v, ok, wanted);
}

// Relies on check_numbers having passed, which settles both the list's length and the kind of its
// elements.
float number(const Value& v, std::size_t i) { return static_cast<float>(v.as_list()[i].as_number()); }

}  // namespace

std::optional<std::string> FieldCodec<float>::check(const Value& v) {
    return expect_kind(v, fits_float(v), "a number within a float's range");
}
float FieldCodec<float>::decode(const Value& v, RefResolver&) { return static_cast<float>(v.as_number()); }
void FieldCodec<float>::encode(float f, Value& out) { out = Value(static_cast<double>(f)); }

std::optional<std::string> FieldCodec<std::string>::check(const Value& v) {
    return expect_kind(v, v.is_string(), "a string");
}
std::string FieldCodec<std::string>::decode(const Value& v, RefResolver&) { return v.as_string(); }
void FieldCodec<std::string>::encode(const std::string& s, Value& out) { out = Value(s); }

std::optional<std::string> FieldCodec<Vec2>::check(const Value& v) {
    return check_numbers(v, 2, "a list of 2 numbers");
}
Vec2 FieldCodec<Vec2>::decode(const Value& v, RefResolver&) { return {number(v, 0), number(v, 1)}; }
void FieldCodec<Vec2>::encode(const Vec2& p, Value& out) { out = Value::List{Value(p.x), Value(p.y)}; }

std::optional<std::string> FieldCodec<Vec3>::check(const Value& v) {
    return check_numbers(v, 3, "a list of 3 numbers");
}
Vec3 FieldCodec<Vec3>::decode(const Value& v, RefResolver&) { return {number(v, 0), number(v, 1), number(v, 2)}; }
void FieldCodec<Vec3>::encode(const Vec3& p, Value& out) { out = Value::List{Value(p.x), Value(p.y), Value(p.z)}; }

std::optional<std::string> FieldCodec<Vec4>::check(const Value& v) {
    return check_numbers(v, 4, "a list of 4 numbers");
}
Vec4 FieldCodec<Vec4>::decode(const Value& v, RefResolver&) {
    return {number(v, 0), number(v, 1), number(v, 2), number(v, 3)};
}
void FieldCodec<Vec4>::encode(const Vec4& p, Value& out) {
    out = Value::List{Value(p.x), Value(p.y), Value(p.z), Value(p.w)};
}

std::optional<std::string> FieldCodec<Template>::check(const Value& v) {
    return expect_kind(v, v.is_string() || v.is_null(), "a template name");
}
// Null stands for an empty Template and does not reach the resolver; encode turns an empty one
// back into null.
Template FieldCodec<Template>::decode(const Value& v, RefResolver& r) {
    return v.is_null() ? Template{} : r.template_named(v.as_string());
}
void FieldCodec<Template>::encode(const Template& t, Value& out) { out = t ? Value(t.name()) : Value(); }

}  // namespace cs
