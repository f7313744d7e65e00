#include "platform/core/Value.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/core/Compat.h"

namespace cs {

namespace {

nlohmann::ordered_json to_nlohmann(const Value& v) {
    struct Visitor {
        nlohmann::ordered_json operator()(std::nullptr_t) const { return nullptr; }
        nlohmann::ordered_json operator()(bool b) const { return b; }
        nlohmann::ordered_json operator()(std::int64_t i) const { return i; }
        nlohmann::ordered_json operator()(double d) const { return d; }
        nlohmann::ordered_json operator()(const std::string& s) const { return s; }
        nlohmann::ordered_json operator()(const Value::List& l) const {
            auto j = nlohmann::ordered_json::array();
            for (const auto& e : l) j.push_back(to_nlohmann(e));
            return j;
        }
        nlohmann::ordered_json operator()(const Value::Map& m) const {
            auto j = nlohmann::ordered_json::object();
            // Assigning by key means a key that occurs twice in the Map ends up once, holding the
            // later value.
            for (const auto& [k, e] : m) j[k] = to_nlohmann(e);
            return j;
        }
    };
    return std::visit(Visitor{}, v.data);
}

// Builds a Value straight from the parser's events. nlohmann's ordered object looks a key up
// by walking its keys, so an object of n keys took n² steps to read; here an object past a few
// keys finds duplicates through a hash index, and a file stops at the key-count limit.
class ValueBuilder {
public:
    using json = nlohmann::json;

    bool null() { return put(Value()); }
    bool boolean(bool b) { return put(Value(b)); }
    bool number_integer(json::number_integer_t i) { return put(Value(static_cast<std::int64_t>(i))); }
    bool number_unsigned(json::number_unsigned_t u) {
        // Above the int64 range the number stays a number (a float), not a negative int.
        if (u > static_cast<std::uint64_t>(INT64_MAX)) return put(Value(static_cast<double>(u)));
        return put(Value(static_cast<std::int64_t>(u)));
    }
    bool number_float(json::number_float_t d, const std::string&) { return put(Value(d)); }
    bool string(std::string& s) { return put(Value(std::move(s))); }
    bool binary(json::binary_t&) { return fail("binary values are not JSON"); }
    bool start_object(std::size_t) {
        stack_.push_back(Frame{Value(Value::Map{}), {}, {}});
        return true;
    }
    bool key(std::string& k) {
        Frame& f = stack_.back();
        auto& map = std::get<Value::Map>(f.value.data);
        f.key = std::move(k);
        if (map.size() >= Value::kMaxKeys)
            return fail("an object holds more than " + std::to_string(Value::kMaxKeys) + " keys");
        return true;
    }
    bool end_object() { return pop(); }
    bool start_array(std::size_t) {
        stack_.push_back(Frame{Value(Value::List{}), {}, {}});
        return true;
    }
    bool end_array() { return pop(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) { return fail(e.what()); }

    std::optional<Value> result() { return done_ ? std::optional<Value>(std::move(root_)) : std::nullopt; }
    const std::string& error() const { return error_; }

private:
    struct Frame {
        Value value;
        std::string key;                                     // the key whose value comes next
        std::unordered_map<std::string, std::size_t> index;  // key to place, once an object is big
    };
    static constexpr std::size_t kIndexFrom = 16;

    bool fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        return false;
    }

    bool put(Value v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            done_ = true;
            return true;
        }
        Frame& f = stack_.back();
        if (auto* list = std::get_if<Value::List>(&f.value.data)) {
            list->push_back(std::move(v));
            return true;
        }
        // A repeated key keeps its first place and takes the last value, as JSON readers do.
        auto& map = std::get<Value::Map>(f.value.data);
        if (map.size() < kIndexFrom) {
            for (auto& [k, old] : map)
                if (k == f.key) {
                    old = std::move(v);
                    return true;
                }
        } else {
            if (f.index.empty())
                for (std::size_t i = 0; i < map.size(); ++i) f.index.emplace(map[i].first, i);
            const auto [it, fresh] = f.index.emplace(f.key, map.size());
            if (!fresh) {
                map[it->second].second = std::move(v);
                return true;
            }
        }
        map.emplace_back(std::move(f.key), std::move(v));
        return true;
    }

    bool pop() {
        Value v = std::move(stack_.back().value);
        stack_.pop_back();
        return put(std::move(v));
    }

    std::vector<Frame> stack_;
    Value root_;
    bool done_ = false;
    std::string error_;
};

}  // namespace

// A linear scan that returns the first match. The pointer leads into this Value's own map, so it
// is good only until that map is changed or destroyed. A Value that is not a map answers nullptr,
// just as a missing key does.
const Value* Value::find(const std::string& key) const {
    if (!is_map()) return nullptr;
    for (const auto& [k, v] : as_map())
        if (k == key) return &v;
    return nullptr;
}

namespace {

// Strings may hold any bytes (a script's or a file's): invalid UTF-8 prints as U+FFFD
// rather than throwing.
std::string dump_text(const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
std::string dump_text(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void write_json(const Value& v, std::string& out) {
    if (std::holds_alternative<double>(v.data)) {
        // Values that came from a float print as that float's shortest form (94.99985, not
        // 94.99984741210938), and always with a decimal point or exponent.
        const double d = std::get<double>(v.data);
        const float f = static_cast<float>(d);
        std::string text = static_cast<double>(f) == d ? compat::shortest_text(f) : compat::shortest_text(d);
        if (!std::isfinite(d))
            text = "null";
        else if (text.find_first_of(".e") == std::string::npos)
            text += ".0";
        out += text;
    } else if (v.is_list()) {
        out += '[';
        for (std::size_t i = 0; i < v.as_list().size(); ++i) {
            if (i) out += ", ";
            write_json(v.as_list()[i], out);
        }
        out += ']';
    } else if (v.is_map()) {
        out += '{';
        bool first = true;
        for (const auto& [k, e] : v.as_map()) {
            if (!first) out += ", ";
            first = false;
            out += dump_text(nlohmann::json(k));
            out += ": ";
            write_json(e, out);
        }
        out += '}';
    } else {
        out += dump_text(to_nlohmann(v));
    }
}

}  // namespace

std::string Value::to_json() const {
    std::string out;
    write_json(*this, out);
    return out;
}

namespace {

// Reading, copying and freeing a Value recurses once per level, so a file nested thousands
// deep would overflow the stack. The depth is counted on the text before anything is built.
std::optional<std::size_t> too_deep(const std::string& text) {
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > Value::kMaxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Value> Value::parse_json(const std::string& text, std::string* error) {
    if (const auto at = too_deep(text)) {
        if (error)
            *error =
                "nested deeper than " + std::to_string(kMaxDepth) + " levels (at byte " + std::to_string(*at) + ")";
        return std::nullopt;
    }
    ValueBuilder builder;
    try {
        if (nlohmann::json::sax_parse(text, &builder)) return builder.result();
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    if (error) *error = builder.error().empty() ? std::string("not JSON") : builder.error();
    return std::nullopt;
}

// Ints and floats compare with each other as doubles: at the default tolerance the int 1 equals
// 1.00005 but not 1.001. The tolerance is handed down through lists and maps, so it applies to
// each number on its own and does not add up.
bool Value::loosely_equals(const Value& other, double tolerance) const {
    if (is_number() && other.is_number()) return std::abs(as_number() - other.as_number()) <= tolerance;
    if (is_list() && other.is_list()) {
        const auto& a = as_list();
        const auto& b = other.as_list();
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!a[i].loosely_equals(b[i], tolerance)) return false;
        return true;
    }
    if (is_map() && other.is_map()) {
        const auto& a = as_map();
        if (a.size() != other.as_map().size()) return false;
        // Keys are looked up by name, so two maps with the same members in a different order are
        // equal.
        for (const auto& [k, v] : a) {
            const Value* w = other.find(k);
            if (!w || !v.loosely_equals(*w, tolerance)) return false;
        }
        return true;
    }
    // Mixed kinds also end up here: the string 1 is written with quotes and the int 1 without, so
    // they differ.
    return to_json() == other.to_json();
}

const char* Value::kind_name() const {
    // The numbers are positions in the variant declared in Value.h, so reordering or inserting an
    // alternative there means changing these cases too.
    switch (data.index()) {
        case 0: return "null";
        case 1: return "bool";
        case 2: return "int";
        case 3: return "float";
        case 4: return "string";
        case 5: return "list";
        default: return "object";
    }
}

}  // namespace cs
