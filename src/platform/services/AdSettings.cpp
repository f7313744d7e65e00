/*
 * Builds the ad settings of a run through one table that maps each dotted key to a setter checking
 * the value before storing it. Everything passes through set(): read() flattens a JSON object into
 * keys, and set_text() first turns command-line text into a value. load() starts from the
 * defaults, applies the file, then the overrides, so the later source wins. Setters throw
 * std::invalid_argument, which read() and load() turn into an AssetError naming the file or the
 * option.
 */
#include "platform/services/AdSettings.h"

#include <array>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "platform/core/Error.h"
#include "platform/core/Value.h"
#include "platform/scene/Assets.h"

namespace cs {

namespace {

// The position of the matching name is cast to the enum, so each name array must follow its
// enumerators: "skipped" at index 1 becomes VideoView::skipped. Without a match, `out` keeps its
// value.
template <class E, std::size_t N>
void choose(E& out, const Value& v, const std::array<const char*, N>& names) {
    std::string known;
    for (std::size_t i = 0; i < N; ++i) {
        if (v.is_string() && v.as_string() == names[i]) {
            out = static_cast<E>(i);
            return;
        }
        // Collected during the search, so the list is complete by the time no name has matched.
        known += (i ? ", " : "") + std::string(names[i]);
    }
    throw std::invalid_argument("expected one of " + known + ", got " + v.to_json());
}

void seconds(double& out, const Value& v) {
    // Zero is accepted and means the next update; a negative duration is refused.
    if (!v.is_number() || v.as_number() < 0.0)
        throw std::invalid_argument("expected seconds (0 or more), got " + v.to_json());
    out = v.as_number();
}

// Unlike seconds(), this takes negative values.
void number(double& out, const Value& v) {
    if (!v.is_number()) throw std::invalid_argument("expected a number, got " + v.to_json());
    out = v.as_number();
}

void text(std::string& out, const Value& v) {
    if (!v.is_string()) throw std::invalid_argument("expected a string, got " + v.to_json());
    out = v.as_string();
}

// Keep these arrays in step with the enums in AdSettings; choose() relies on the order.
constexpr std::array<const char*, 3> init_names{"ready", "fail", "never"};
constexpr std::array<const char*, 2> load_names{"ok", "fail"};
constexpr std::array<const char*, 4> video_view_names{"completed", "skipped", "unknown", "fail"};
constexpr std::array<const char*, 3> rewarded_view_names{"completed", "skipped", "fail"};

struct Setting {
    const char* key;
    bool is_text;  // a command-line value is taken as written, not as JSON
    std::function<void(AdSettings&, const Value&)> set;
};

const std::vector<Setting>& settings_table() {
    // Built on first use and kept for the whole run, so the references that setting() returns stay
    // valid.
    static const std::vector<Setting> table{
        {"video.init", false, [](AdSettings& s, const Value& v) { choose(s.video_init, v, init_names); }},
        {"video.init_seconds", false, [](AdSettings& s, const Value& v) { seconds(s.video_init_seconds, v); }},
        {"video.load", false, [](AdSettings& s, const Value& v) { choose(s.video_load, v, load_names); }},
        {"video.load_seconds", false, [](AdSettings& s, const Value& v) { seconds(s.video_load_seconds, v); }},
        {"video.view", false, [](AdSettings& s, const Value& v) { choose(s.video_view, v, video_view_names); }},
        {"network.init_seconds", false, [](AdSettings& s, const Value& v) { seconds(s.network_init_seconds, v); }},
        {"network.load", false, [](AdSettings& s, const Value& v) { choose(s.network_load, v, load_names); }},
        {"network.load_seconds", false, [](AdSettings& s, const Value& v) { seconds(s.network_load_seconds, v); }},
        {"network.rewarded_view", false,
         [](AdSettings& s, const Value& v) { choose(s.network_rewarded_view, v, rewarded_view_names); }},
        {"network.reward_amount", false, [](AdSettings& s, const Value& v) { number(s.network_reward_amount, v); }},
        {"network.reward_type", true, [](AdSettings& s, const Value& v) { text(s.network_reward_type, v); }},
        {"close_seconds", false, [](AdSettings& s, const Value& v) { seconds(s.close_seconds, v); }},
    };
    return table;
}

const Setting& setting(const std::string& key) {
    for (const Setting& s : settings_table())
        if (key == s.key) return s;
    // The error lists every known key, so that a typo on the command line is easy to spot.
    std::string known;
    for (const Setting& s : settings_table()) known += (known.empty() ? "" : ", ") + std::string(s.key);
    throw std::invalid_argument("unknown ad setting \"" + key + "\" (known: " + known + ")");
}

}  // namespace

void AdSettings::set(const std::string& key, const Value& value) {
    // Looked up outside the try block, because an unknown key's message already names the key.
    const Setting& s = setting(key);
    try {
        s.set(*this, value);
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(key + ": " + e.what());
    }
}

void AdSettings::set_text(const std::string& key, const std::string& text) {
    const Setting& s = setting(key);
    // Keeps a reward type such as 100 as the text "100"; parsed as JSON it would be a number,
    // which text() refuses.
    if (s.is_text) {
        set(key, Value(text));
        return;
    }
    // Text that is not JSON becomes a string: 2.5 arrives as a number, while a bare fail arrives
    // as "fail".
    auto parsed = Value::parse_json(text);
    set(key, parsed ? *parsed : Value(text));
}

void AdSettings::read(const Value& json, const std::string& file) {
    if (!json.is_map()) throw AssetError(file + ": /: expected an object");
    auto apply = [&](const std::string& key, const Value& v) {
        try {
            set(key, v);
        } catch (const std::invalid_argument& e) {
            throw AssetError(file + ": " + e.what());
        }
    };
    for (const auto& [group, entry] : json.as_map()) {
        // A top-level value that is not an object is a setting by itself, such as close_seconds.
        if (!entry.is_map()) {
            apply(group, entry);
            continue;
        }
        // {"video": {"load": "fail"}} becomes the key video.load. Only one level is flattened; an
        // object nested deeper reaches a setter as the value and is refused.
        for (const auto& [name, v] : entry.as_map()) apply(group + "." + name, v);
    }
}

AdSettings AdSettings::load(const std::string& path,
                            const std::vector<std::pair<std::string, std::string>>& overrides) {
    AdSettings settings;
    // A missing file is no error: the defaults stand.
    if (std::filesystem::exists(path)) settings.read(read_json_file(path), path);
    // Applied in order, so the last of several overrides for one key wins.
    for (const auto& [key, value] : overrides) {
        try {
            settings.set_text(key, value);
        } catch (const std::invalid_argument& e) {
            throw AssetError("--ads " + key + "=" + value + ": " + e.what());
        }
    }
    return settings;
}

}  // namespace cs
