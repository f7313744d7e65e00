#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace cs {

// A JSON-shaped value: what scene files give a field, what the sim client sets and prints.
// Game code never sees it; it travels between the files, the registry and the tools.
struct Value {
    using List = std::vector<Value>;
    using Map = std::vector<std::pair<std::string, Value>>;  // keeps the file's order
    std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, List, Map> data{nullptr};

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data(b) {}
    Value(int i) : data(std::int64_t{i}) {}
    Value(std::int64_t i) : data(i) {}
    Value(double d) : data(d) {}
    Value(float f) : data(static_cast<double>(f)) {}
    Value(const char* s) : data(std::string(s)) {}
    Value(std::string s) : data(std::move(s)) {}
    Value(List l) : data(std::move(l)) {}
    Value(Map m) : data(std::move(m)) {}

    bool is_null() const { return std::holds_alternative<std::nullptr_t>(data); }
    bool is_bool() const { return std::holds_alternative<bool>(data); }
    bool is_int() const { return std::holds_alternative<std::int64_t>(data); }
    bool is_number() const { return is_int() || std::holds_alternative<double>(data); }
    bool is_string() const { return std::holds_alternative<std::string>(data); }
    bool is_list() const { return std::holds_alternative<List>(data); }
    bool is_map() const { return std::holds_alternative<Map>(data); }

    bool as_bool() const { return std::get<bool>(data); }
    std::int64_t as_int() const { return std::get<std::int64_t>(data); }
    double as_number() const { return is_int() ? static_cast<double>(as_int()) : std::get<double>(data); }
    const std::string& as_string() const { return std::get<std::string>(data); }
    const List& as_list() const { return std::get<List>(data); }
    const Map& as_map() const { return std::get<Map>(data); }
    const Value* find(const std::string& key) const;

    // Compact JSON text; floats keep a decimal point so that 100.0 stays a float.
    std::string to_json() const;
    // Parses JSON text in time linear in its length; nullopt (with `error` set) when it is not
    // JSON, is nested more than kMaxDepth lists and objects deep or has an object of more than
    // kMaxKeys keys. A repeated key keeps its first place and takes the last value.
    static constexpr int kMaxDepth = 256;
    // Keys in one object at most: far above any scene's, and a bound on what one object costs.
    static constexpr std::size_t kMaxKeys = 10000;
    static std::optional<Value> parse_json(const std::string& text, std::string* error = nullptr);
    // Equality as tests want it: numbers compare within `tolerance`, the rest exactly.
    bool loosely_equals(const Value& other, double tolerance = 1e-4) const;
    // "int", "float", "bool", "string", "list", "object" or "null", for error messages.
    const char* kind_name() const;
};

}  // namespace cs
