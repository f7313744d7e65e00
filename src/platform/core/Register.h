#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Watched.h"

// What a component's own source includes to register its class with CS_REGISTER: the builder,
// the macro and the field codecs, declared against a Value and a class entry it never sees.
// The table itself (ClassInfo, FieldInfo, the Registry) is in Registry.h, for its readers.
namespace cs {

class ClassInfo;
class RefResolver;
class SceneObject;
class Template;
struct Value;

// How one kind of field travels to and from a Value. Specialised below for every kind a
// component may expose; a kind without a codec is a compile error at registration.
template <class T, class Enable = void>
struct FieldCodec;

// The member a field or an operation reaches, kept as its bytes. A pointer to a member is plain
// data, so every accessor below is a plain function made per class and kind of field; a
// std::function per field would give each field a type of its own, with code and a type name
// that the page's download carries thousands of times.
class MemberSlot {
public:
    template <class M>
    static MemberSlot of(M member) {
        static_assert(std::is_trivially_copyable_v<M> && sizeof(M) <= sizeof(bytes_), "a member pointer fits");
        MemberSlot slot;
        std::memcpy(slot.bytes_, &member, sizeof member);
        return slot;
    }
    template <class M>
    M as() const {
        M member;
        std::memcpy(&member, bytes_, sizeof member);
        return member;
    }

private:
    alignas(void*) unsigned char bytes_[sizeof(void(Component::*)())] = {};
};

enum class ArgKind { none, int_arg, float_arg, bool_arg, string_arg };
// An operation's argument, already coerced to its kind (coerce_arg in Registry.h).
int int_arg(const Value& arg);
float float_arg(const Value& arg);
bool bool_arg(const Value& arg);
const std::string& string_arg(const Value& arg);

// The accessors a registration makes per class and kind of field or operation.
using FieldRead = void (*)(const MemberSlot&, const Component&, Value& out);
using FieldWrite = void (*)(const MemberSlot&, Component&, const Value&, RefResolver&);
using FieldCheck = std::optional<std::string> (*)(const Value&);
using OperationCall = void (*)(const MemberSlot&, Component&, const Value&);
using CreateComponent = std::shared_ptr<Component> (*)();

// What ClassBuilder hands the registry (Registry.cpp): the table's layout stays out of every
// component's source.
namespace registration {
ClassInfo* begin(const char* name, std::type_index type, CreateComponent create);
void finish(ClassInfo* info);
void add_field(ClassInfo& info, const char* name, const char* kind, bool shared, const MemberSlot& member,
               FieldRead read, FieldWrite write, FieldCheck check);
void add_operation(ClassInfo& info, const char* name, ArgKind arg, const MemberSlot& method, OperationCall call);
void add_base(ClassInfo& info, std::type_index base);
}  // namespace registration

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(const char* name) : info_(registration::begin(name, typeid(T), make_one())) {}
    ~ClassBuilder() { registration::finish(info_); }
    ClassBuilder(const ClassBuilder&) = delete;
    ClassBuilder& operator=(const ClassBuilder&) = delete;

    template <class F>
    ClassBuilder& field(const char* name, F T::*member) {
        using Codec = FieldCodec<F>;
        registration::add_field(
            *info_, name, Codec::kind(), false, MemberSlot::of(member),
            [](const MemberSlot& m, const Component& c, Value& out) {
                Codec::encode(static_cast<const T&>(c).*m.as<F T::*>(), out);
            },
            [](const MemberSlot& m, Component& c, const Value& v, RefResolver& r) {
                static_cast<T&>(c).*m.as<F T::*>() = Codec::decode(v, r);
            },
            &Codec::check);
        return *this;
    }

    // A class-wide field: read and set through any instance.
    template <class F>
    ClassBuilder& shared(const char* name, F* variable) {
        using Codec = FieldCodec<F>;
        registration::add_field(
            *info_, name, Codec::kind(), true, MemberSlot::of(variable),
            [](const MemberSlot& m, const Component&, Value& out) { Codec::encode(*m.as<F*>(), out); },
            [](const MemberSlot& m, Component&, const Value& v, RefResolver& r) { *m.as<F*>() = Codec::decode(v, r); },
            &Codec::check);
        return *this;
    }

    ClassBuilder& op(const char* name, void (T::*method)()) {
        return add_op(name, ArgKind::none, method, [](const MemberSlot& m, Component& c, const Value&) {
            (static_cast<T&>(c).*m.as<void (T::*)()>())();
        });
    }
    ClassBuilder& op(const char* name, void (T::*method)(int)) {
        return add_op(name, ArgKind::int_arg, method, [](const MemberSlot& m, Component& c, const Value& v) {
            (static_cast<T&>(c).*m.as<void (T::*)(int)>())(int_arg(v));
        });
    }
    ClassBuilder& op(const char* name, void (T::*method)(float)) {
        return add_op(name, ArgKind::float_arg, method, [](const MemberSlot& m, Component& c, const Value& v) {
            (static_cast<T&>(c).*m.as<void (T::*)(float)>())(float_arg(v));
        });
    }
    ClassBuilder& op(const char* name, void (T::*method)(bool)) {
        return add_op(name, ArgKind::bool_arg, method, [](const MemberSlot& m, Component& c, const Value& v) {
            (static_cast<T&>(c).*m.as<void (T::*)(bool)>())(bool_arg(v));
        });
    }
    ClassBuilder& op(const char* name, void (T::*method)(const std::string&)) {
        return add_op(name, ArgKind::string_arg, method, [](const MemberSlot& m, Component& c, const Value& v) {
            (static_cast<T&>(c).*m.as<void (T::*)(const std::string&)>())(string_arg(v));
        });
    }

    // Takes over the fields and operations of a registered base class (merged on first lookup,
    // since static registration runs in no fixed order across files).
    template <class Base>
    ClassBuilder& inherits() {
        registration::add_base(*info_, typeid(Base));
        return *this;
    }

    // The class's entry, for what a registration sets beyond fields and operations (Registry.h).
    ClassInfo& info() { return *info_; }

private:
    static CreateComponent make_one() {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            return [] { return std::static_pointer_cast<Component>(Component::make<T>()); };
        else
            return nullptr;
    }
    ClassBuilder& add_op(const char* name, ArgKind arg, auto method, OperationCall call) {
        registration::add_operation(*info_, name, arg, MemberSlot::of(method), call);
        return *this;
    }

    ClassInfo* info_;
};

#define CS_CONCAT_INNER(a, b) a##b
#define CS_CONCAT(a, b) CS_CONCAT_INNER(a, b)
// Registers class T under the name written: CS_REGISTER(GameManager) { cls.field(...).op(...); }
#define CS_REGISTER(T)                                                     \
    static void CS_CONCAT(cs_register_, T)(::cs::ClassBuilder<T> & cls);   \
    [[maybe_unused]] static const bool CS_CONCAT(cs_registered_, T) = [] { \
        ::cs::ClassBuilder<T> builder(#T);                                 \
        CS_CONCAT(cs_register_, T)(builder);                               \
        return true;                                                       \
    }();                                                                   \
    static void CS_CONCAT(cs_register_, T)([[maybe_unused]] ::cs::ClassBuilder<T> & cls)

// ---- codecs ---------------------------------------------------------------------------
// A codec reads a field's kind from a Value (`check`, `decode`) and writes it into one
// (`encode`). Those of the engine's own kinds are defined in Registry.cpp, and the templates
// below reach a Value only through the functions declared here: a component's registration
// then needs neither Value.h nor Template.h, and a change to either rebuilds what reads them.

std::optional<std::string> expect_kind(const Value& v, bool ok, const char* wanted);
[[noreturn]] void throw_missing_component(const std::string& path, const char* type_name);

std::optional<std::string> check_int(const Value& v);
std::optional<std::string> check_object_path(const Value& v);
std::int64_t int_of(const Value& v);
void set_int(Value& out, std::int64_t i);
// The object a path names (nullptr for null); the object's path, or null for none.
std::shared_ptr<SceneObject> object_named(const Value& v, RefResolver& r);
void set_object_path(Value& out, const SceneObject* object);
// The first component that `is_t` accepts on the object a path names (nullptr for null);
// AssetError naming the path and `type_name` when the object has none.
std::shared_ptr<Component> component_at(const Value& v, RefResolver& r, bool (*is_t)(const Component&),
                                        const char* type_name);
bool is_list(const Value& v);
std::size_t list_size(const Value& v);
const Value& list_item(const Value& v, std::size_t i);
// Makes `out` a list of `n` nulls, whose items are then written in place.
void make_list(Value& out, std::size_t n);
Value& list_item(Value& v, std::size_t i);

template <>
struct FieldCodec<bool> {
    static const char* kind() { return "bool"; }
    static std::optional<std::string> check(const Value& v);
    static bool decode(const Value& v, RefResolver&);
    static void encode(bool b, Value& out);
};

template <>
struct FieldCodec<std::int32_t> {
    static const char* kind() { return "int"; }
    // A number outside 32 bits would be cut to another value without a word.
    static std::optional<std::string> check(const Value& v);
    static std::int32_t decode(const Value& v, RefResolver&);
    static void encode(std::int32_t i, Value& out);
};

template <>
struct FieldCodec<float> {
    static const char* kind() { return "float"; }
    // A number past float's range would become infinity without a word.
    static std::optional<std::string> check(const Value& v);
    static float decode(const Value& v, RefResolver&);
    static void encode(float f, Value& out);
};

template <>
struct FieldCodec<std::string> {
    static const char* kind() { return "string"; }
    static std::optional<std::string> check(const Value& v);
    static std::string decode(const Value& v, RefResolver&);
    static void encode(const std::string& s, Value& out);
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* kind() { return "int"; }
    static std::optional<std::string> check(const Value& v) { return check_int(v); }
    static E decode(const Value& v, RefResolver&) { return static_cast<E>(int_of(v)); }
    static void encode(E e, Value& out) { set_int(out, static_cast<std::int64_t>(e)); }
};

template <>
struct FieldCodec<Vec2> {
    static const char* kind() { return "vec2"; }
    static std::optional<std::string> check(const Value& v);
    static Vec2 decode(const Value& v, RefResolver&);
    static void encode(const Vec2& p, Value& out);
};

template <>
struct FieldCodec<Vec3> {
    static const char* kind() { return "vec3"; }
    static std::optional<std::string> check(const Value& v);
    static Vec3 decode(const Value& v, RefResolver&);
    static void encode(const Vec3& p, Value& out);
};

template <>
struct FieldCodec<Vec4> {
    static const char* kind() { return "color"; }
    static std::optional<std::string> check(const Value& v);
    static Vec4 decode(const Value& v, RefResolver&);
    static void encode(const Vec4& p, Value& out);
};

template <>
struct FieldCodec<Template> {
    static const char* kind() { return "template"; }
    static std::optional<std::string> check(const Value& v);
    static Template decode(const Value& v, RefResolver& r);
    static void encode(const Template& t, Value& out);
};

template <>
struct FieldCodec<Ref<SceneObject>> {
    static const char* kind() { return "object"; }
    static std::optional<std::string> check(const Value& v) { return check_object_path(v); }
    static Ref<SceneObject> decode(const Value& v, RefResolver& r) { return Ref<SceneObject>(object_named(v, r)); }
    static void encode(const Ref<SceneObject>& ref, Value& out) { set_object_path(out, ref.get()); }
};

// A reference to a component, written as the path of the object that carries it.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static const char* kind() { return "component"; }
    static std::optional<std::string> check(const Value& v) { return check_object_path(v); }
    static Ref<T> decode(const Value& v, RefResolver& r) {
        auto c = component_at(
            v, r, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }, ref_type_name(typeid(T)));
        if (!c) return {};
        return Ref<T>(std::shared_ptr<T>(c, dynamic_cast<T*>(c.get())));
    }
    static void encode(const Ref<T>& ref, Value& out) {
        T* t = ref.get();
        set_object_path(out, t ? &t->object() : nullptr);
    }
};

template <class T>
struct FieldCodec<Watched<T>> : FieldCodec<T> {};

template <class E>
struct FieldCodec<std::vector<E>> {
    static std::string kind_text() { return std::string("list of ") + FieldCodec<E>::kind(); }
    static const char* kind() {
        static const std::string k = kind_text();
        return k.c_str();
    }
    static std::optional<std::string> check(const Value& v) {
        if (!is_list(v)) return expect_kind(v, false, "a list");
        for (std::size_t i = 0; i < list_size(v); ++i)
            if (auto e = FieldCodec<E>::check(list_item(v, i))) return "item " + std::to_string(i) + ": " + *e;
        return std::nullopt;
    }
    static std::vector<E> decode(const Value& v, RefResolver& r) {
        std::vector<E> out;
        out.reserve(list_size(v));
        for (std::size_t i = 0; i < list_size(v); ++i) out.push_back(FieldCodec<E>::decode(list_item(v, i), r));
        return out;
    }
    static void encode(const std::vector<E>& list, Value& out) {
        make_list(out, list.size());
        for (std::size_t i = 0; i < list.size(); ++i) FieldCodec<E>::encode(list[i], list_item(out, i));
    }
};

}  // namespace cs
