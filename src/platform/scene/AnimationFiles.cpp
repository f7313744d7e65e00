// Clip and controller files: read once, checked whole, kept by name.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/anim/ClipSpec.h"
#include "platform/core/Error.h"
#include "platform/scene/Assets.h"
#include "platform/scene/FileFaults.h"

namespace cs {

namespace {

// Clips shorter than this would loop thousands of times in one frame.
constexpr float shortest_clip = 0.001f;

// Reads a number or reports what was wanted and what was found. The conversion after the test
// relies on fail_at not returning, as do the other checks below.
float number_at(const Value& v, const std::string& file, const std::string& where, const char* wanted) {
    if (!v.is_number())
        fail_at(file, where, std::string("expected ") + wanted + ", got " + v.kind_name() + " " + v.to_json());
    return static_cast<float>(v.as_number());
}

// "[[time, value], ...]": times from 0 to the clip's length, never going back. Hands each value
// to `take`.
template <class Take>
std::vector<float> read_keys(const Value& keys, float length, const std::string& file, const std::string& where,
                             const Take& take) {
    // An empty list is refused, so a track or curve that is present has at least one key.
    if (!keys.is_list() || keys.as_list().empty())
        fail_at(file, where, "expected a non-empty list of [time, value] keys");
    std::vector<float> times;
    for (std::size_t i = 0; i < keys.as_list().size(); ++i) {
        const Value& key = keys.as_list()[i];
        const std::string at = where + "/" + std::to_string(i);
        if (!key.is_list() || key.as_list().size() != 2) fail_at(file, at, "expected [time, value]");
        const float t = number_at(key.as_list()[0], file, at + "/0", "a time");
        if (t < 0.0f || t > length) fail_at(file, at + "/0", "time outside the clip (0 to its length)");
        // Only a step backwards is refused. Times 0, 0.5, 0.5 pass, so two keys may share a
        // moment, while 0, 0.5, 0.4 fail at the third key.
        if (!times.empty() && t < times.back()) fail_at(file, at + "/0", "keys go back in time");
        times.push_back(t);
        // `take` must store exactly one value per call, because times and values are separate
        // lists matched by index. It also gets the key's place in the file for its own error
        // messages.
        take(key.as_list()[1], at + "/1");
    }
    return times;
}

// Lets through only paths whose names between slashes are all non-empty: "Arm/Hand" passes, while
// "/Arm", "Arm/", "Arm//Hand" and "." alone do not.
bool valid_child_path(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.back() == '/' || path == ".") return false;
    return path.find("//") == std::string::npos;
}

// Turns one condition string into a test, a threshold and the index of a parameter. The parameters
// must already be in `spec`, since the name is looked up there and its kind decides which tests
// are allowed. For "Speed > 0.5" the operator is at 6, the name "Speed " is trimmed to "Speed",
// and " 0.5" gives the threshold 0.5.
ControllerSpec::Condition read_condition(const ControllerSpec& spec, const Value& v, const std::string& file,
                                         const std::string& where) {
    using Test = ControllerSpec::Condition::Test;
    using Kind = ControllerSpec::Kind;
    if (!v.is_string())
        fail_at(file, where, "expected a condition: \"Name\", \"!Name\", \"Name > 0.5\" or \"Name < 0.5\"");
    std::string text = v.as_string();
    ControllerSpec::Condition c;
    std::string name = text;
    const auto op = text.find_first_of("<>");
    // A leading '!' wins over a comparison: "!Speed > 1" looks for a parameter called "Speed > 1".
    // A plain name takes neither branch and keeps the condition's default test.
    if (!text.empty() && text.front() == '!') {
        c.test = Test::is_false;
        name = text.substr(1);
    } else if (op != std::string::npos) {
        c.test = text[op] == '>' ? Test::above : Test::below;
        name = text.substr(0, op);
        const std::string number = text.substr(op + 1);
        char* end = nullptr;
        c.threshold = std::strtof(number.c_str(), &end);
        // strtof leaves `end` at the start when it reads no number, and after a number only spaces
        // may follow. So "0.5 " passes, "0.5x" fails, and "Speed >= 1" fails because "= 1" does
        // not begin with a number.
        if (end == number.c_str() ||
            number.find_first_not_of(" ", static_cast<std::size_t>(end - number.c_str())) != std::string::npos)
            fail_at(file, where, "expected a number after '" + std::string(1, text[op]) + "' in \"" + text + "\"");
    }
    name.erase(0, name.find_first_not_of(' '));
    // For a name of nothing but spaces the line above has already emptied the string;
    // find_last_not_of then gives npos, npos + 1 wraps to 0, and erasing from 0 is valid on an
    // empty string.
    name.erase(name.find_last_not_of(' ') + 1);
    c.parameter = spec.parameter_index(name);
    if (c.parameter < 0) fail_at(file, where, "no parameter \"" + name + "\"");
    const Kind kind = spec.parameters[static_cast<std::size_t>(c.parameter)].kind;
    const bool compares = c.test == Test::above || c.test == Test::below;
    // The test has to suit the kind: a float takes only '>' or '<', a bool only its name or '!',
    // and a trigger only its plain name.
    if (kind == Kind::floating && !compares)
        fail_at(file, where, "the float \"" + name + "\" needs '>' or '<' and a number");
    if (kind != Kind::floating && compares)
        fail_at(file, where, "\"" + name + "\" is not a float: write \"" + name + "\" or \"!" + name + "\"");
    if (kind == Kind::trigger && c.test == Test::is_false)
        fail_at(file, where, "a trigger cannot be tested for not being set");
    return c;
}

// "parameters": name: "bool" | "float" | "trigger", or {"kind", "default"}.
void read_parameters(ControllerSpec& spec, const Value& params, const std::string& rel) {
    using Kind = ControllerSpec::Kind;
    for (const auto& [key, v] : params.as_map()) {
        const std::string at = "/parameters/" + key;
        const char* kinds = "expected \"bool\", \"float\", \"trigger\" or {\"kind\": ..., \"default\": ...}";
        // A bare string is short for a map with only "kind", so `kind` points at the value itself
        // or at the map's entry, and one set of tests serves both forms.
        const Value* kind = &v;
        const Value* default_value = nullptr;
        if (v.is_map()) {
            only_keys(v, {"kind", "default"}, rel, at);
            kind = &require_key(v, "kind", rel, at);
            default_value = v.find("default");
        }
        if (!kind->is_string()) fail_at(rel, at, kinds);
        // Every default is held as a float and starts at 0, which is false for a bool; a bool
        // default of true becomes 1.
        ControllerSpec::Parameter p{key, Kind::boolean, 0.0f};
        if (kind->as_string() == "bool")
            p.kind = Kind::boolean;
        else if (kind->as_string() == "float")
            p.kind = Kind::floating;
        else if (kind->as_string() == "trigger")
            p.kind = Kind::trigger;
        else
            fail_at(rel, at, kinds);
        // The value must match the kind exactly, so a bool does not accept 1. A trigger matches
        // neither branch, so giving it a default at all is an error.
        if (default_value) {
            if (p.kind == Kind::boolean && default_value->is_bool())
                p.default_value = default_value->as_bool() ? 1.0f : 0.0f;
            else if (p.kind == Kind::floating && default_value->is_number())
                p.default_value = static_cast<float>(default_value->as_number());
            else
                fail_at(
                    rel, at + "/default",
                    p.kind == Kind::trigger ? "a trigger starts unset" : "expected a value of the parameter's kind");
        }
        if (spec.find(key)) fail_at(rel, at, "named twice");
        // Conditions keep a position in this list, not a name, so its order must not change once
        // transitions have been read.
        spec.parameters.push_back(p);
    }
}

// "states": name: {"clip", "speed"}, each clip read (and checked) through `clip_of`; "default"
// names the first state played.
template <class ClipOf>
void read_states(ControllerSpec& spec, const Value& json, const Value* states, const std::string& rel,
                 const ClipOf& clip_of) {
    using Kind = ControllerSpec::Kind;
    // Fills the states after the parameters are known, because each clip's curves are checked
    // against them, and before the transitions, which refer to states by index.
    if (!states->is_map() || states->as_map().empty())
        fail_at(rel, "/states", "expected an object of state name: {\"clip\"}");
    for (const auto& [state_name, s] : states->as_map()) {
        if (state_name == "comment") continue;
        const std::string at = "/states/" + state_name;
        // A state with this name could not be told from the wildcard that read_transitions accepts
        // in "from".
        if (state_name == "any")
            fail_at(rel, at, "\"any\" stands for every state in transitions; name the state otherwise");
        if (!s.is_map()) fail_at(rel, at, "expected {\"clip\", \"speed\"}");
        only_keys(s, {"clip", "speed"}, rel, at);
        ControllerSpec::State state;
        state.name = state_name;
        const Value& clip_name = require_key(s, "clip", rel, at);
        if (!clip_name.is_string()) fail_at(rel, at + "/clip", "expected a clip name");
        // A fault in the clip's own file is reported again at this state's "clip" entry, with the
        // first message inside, so the reader sees both which state asked for the clip and what is
        // wrong with it.
        try {
            state.clip = clip_of(clip_name.as_string());
        } catch (const AssetError& e) {
            fail_at(rel, at + "/clip", e.what());
        }
        // A clip is shared by every controller that names it, so its curves cannot be matched to
        // parameters when it is read. The match is made here, against this controller's floats.
        for (const auto& curve : state.clip->curves) {
            const auto* p = spec.find(curve.parameter);
            if (!p || p->kind != Kind::floating)
                fail_at(rel, at + "/clip",
                        "clip \"" + state.clip->name + "\" drives \"" + curve.parameter +
                            "\", which is not a float parameter here");
        }
        if (const Value* speed = s.find("speed")) {
            state.speed = number_at(*speed, rel, at + "/speed", "a speed");
            // A speed of 0 is allowed; only negative ones are refused.
            if (state.speed < 0.0f) fail_at(rel, at + "/speed", "a state does not play backwards");
        }
        spec.states.push_back(std::move(state));
    }
    // Without "default", play starts in the first state stored above, in the order the map hands
    // them out.
    spec.default_state = 0;
    if (const Value* d = json.find("default")) {
        if (!d->is_string() || spec.state_index(d->as_string()) < 0)
            fail_at(rel, "/default", "expected the name of a state");
        spec.default_state = spec.state_index(d->as_string());
    }
}

// "transitions": {"from", "to", "when", "exit_time", "fade"}; those from any state are tried first.
void read_transitions(ControllerSpec& spec, const Value* transitions, const std::string& rel) {
    // Resolves state names to indices and conditions to parameters, so both lists in `spec` must
    // be complete before this runs.
    if (!transitions->is_list()) fail_at(rel, "/transitions", "expected a list of {\"from\", \"to\", ...}");
    // Two lists keep the file's order within each group while the wildcard group goes first. A to
    // B, any to C, B to A in the file ends as any to C, A to B, B to A.
    std::vector<ControllerSpec::Transition> from_any, from_states;
    for (std::size_t i = 0; i < transitions->as_list().size(); ++i) {
        const Value& t = transitions->as_list()[i];
        const std::string at = "/transitions/" + std::to_string(i);
        if (!t.is_map()) fail_at(rel, at, "expected {\"from\", \"to\", ...}");
        only_keys(t, {"from", "to", "when", "exit_time", "fade"}, rel, at);
        ControllerSpec::Transition tr;
        const Value& from = require_key(t, "from", rel, at);
        const Value& to = require_key(t, "to", rel, at);
        // The kind is tested first, so as_string is not called on something that is not a string.
        // Only "from" accepts "any"; a target must be a real state.
        if (!from.is_string() || (from.as_string() != "any" && spec.state_index(from.as_string()) < 0))
            fail_at(rel, at + "/from", "expected the name of a state or \"any\"");
        if (!to.is_string() || spec.state_index(to.as_string()) < 0)
            fail_at(rel, at + "/to", "expected the name of a state");
        tr.from = from.as_string() == "any" ? ControllerSpec::any_state : spec.state_index(from.as_string());
        tr.to = spec.state_index(to.as_string());
        if (const Value* when = t.find("when")) {
            if (!when->is_list()) fail_at(rel, at + "/when", "expected a list of conditions");
            for (std::size_t k = 0; k < when->as_list().size(); ++k)
                tr.conditions.push_back(
                    read_condition(spec, when->as_list()[k], rel, at + "/when/" + std::to_string(k)));
        }
        if (const Value* exit = t.find("exit_time")) {
            tr.exit_time = number_at(*exit, rel, at + "/exit_time", "a number of clip lengths");
            // Below 0 means that no exit time is set, as the test further down shows, so a file
            // may not give a negative one itself.
            if (tr.exit_time < 0.0f) fail_at(rel, at + "/exit_time", "expected 0 or more clip lengths");
        }
        if (const Value* fade = t.find("fade")) {
            tr.fade = number_at(*fade, rel, at + "/fade", "seconds");
            if (tr.fade < 0.0f) fail_at(rel, at + "/fade", "expected 0 or more seconds");
        }
        // Having either one is enough here: a transition with only an exit_time of 0 passes, and
        // so does one with only conditions.
        if (tr.conditions.empty() && tr.exit_time < 0.0f)
            fail_at(rel, at, "needs \"when\" or \"exit_time\", or it would fire at once every frame");
        // Stricter than the rule above: an exit_time alone does not do for the wildcard, because
        // the transition would apply to whichever state is playing.
        if (tr.from == ControllerSpec::any_state && tr.conditions.empty())
            fail_at(rel, at, "a transition from any state needs \"when\"");
        (tr.from == ControllerSpec::any_state ? from_any : from_states).push_back(std::move(tr));
    }
    spec.transitions = std::move(from_any);
    for (auto& tr : from_states) spec.transitions.push_back(std::move(tr));
}

}  // namespace

// Reads a clip on its first request and hands out the same shared object afterwards. The entry is
// stored only once read_clip has returned, so a file that fails leaves nothing behind and is read
// again at the next request.
ClipHandle Assets::clip(const std::string& name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    auto spec = read_clip(name);
    clips_[name] = spec;
    return spec;
}

ClipHandle Assets::read_clip(const std::string& name) {
    const std::string rel = "clips/" + name + ".json";
    // The name is checked before the disk is touched: one that is_resource_name refuses never
    // reaches is_file.
    if (!is_resource_name(name) || !is_file(resource_path(rel)))
        throw AssetError("no clip named \"" + name + "\" (" + rel + ")");
    const Value json = read_json_file(resource_path(rel));
    if (!json.is_map()) fail_at(rel, "", "expected an object");
    only_keys(json, {"length", "loop", "tracks", "curves", "events"}, rel, "");
    auto spec = std::make_shared<ClipSpec>();
    spec->name = name;
    // The part after the last slash: "hero/run" gives "run". Without a slash rfind gives npos,
    // npos + 1 wraps to 0, and the whole name is kept.
    spec->short_name = name.substr(name.rfind('/') + 1);
    // The length has to be read before tracks, curves and events, since their times are all
    // checked against it.
    spec->length = number_at(require_key(json, "length", rel, ""), rel, "/length", "a length in seconds");
    if (spec->length < shortest_clip) fail_at(rel, "/length", "a clip lasts at least 0.001 s");
    if (const Value* loop = json.find("loop")) {
        if (!loop->is_bool()) fail_at(rel, "/loop", "expected a bool");
        spec->loop = loop->as_bool();
    }

    if (const Value* tracks = json.find("tracks")) {
        if (!tracks->is_map()) fail_at(rel, "/tracks", "expected an object of child path: channels");
        for (const auto& [path, channels] : tracks->as_map()) {
            const std::string at = "/tracks/" + path;
            if (!valid_child_path(path)) fail_at(rel, at, "expected the path of a child, names joined by '/'");
            if (!channels.is_map()) fail_at(rel, at, "expected an object of position, rotation, scale");
            only_keys(channels, {"position", "rotation", "scale"}, rel, at);
            // Each channel becomes a track of its own, so a child with position and rotation keys
            // yields two tracks with the same path and separate key times.
            for (const auto& [channel, keys] : channels.as_map()) {
                if (channel == "comment") continue;
                ClipSpec::Track track;
                track.path = path;
                // The last branch can stand for scale without a test because only_keys has limited
                // the names and "comment" was skipped. A new channel must be added in both places.
                track.channel = channel == "position"   ? ClipSpec::Channel::position
                                : channel == "rotation" ? ClipSpec::Channel::rotation
                                                        : ClipSpec::Channel::scale;
                track.times =
                    read_keys(keys, spec->length, rel, at + "/" + channel, [&](const Value& v, const std::string& w) {
                        // The channel is set before read_keys runs because this callback depends
                        // on it. Rotations are written as Euler angles and stored as quaternions
                        // in `rotations`; the other channels fill `vectors`, so just one of the
                        // two lists matches `times`.
                        const Vec3 value = read_vec3_at(v, rel, w);
                        if (track.channel == ClipSpec::Channel::rotation)
                            track.rotations.push_back(quat_from_euler(value));
                        else
                            track.vectors.push_back(value);
                    });
                spec->tracks.push_back(std::move(track));
            }
        }
    }

    if (const Value* curves = json.find("curves")) {
        if (!curves->is_map()) fail_at(rel, "/curves", "expected an object of parameter name: keys");
        for (const auto& [parameter, keys] : curves->as_map()) {
            if (parameter == "comment") continue;
            ClipSpec::Curve curve;
            curve.parameter = parameter;
            curve.times =
                read_keys(keys, spec->length, rel, "/curves/" + parameter, [&](const Value& v, const std::string& w) {
                    // Runs once per key, which keeps `values` as long as `times`.
                    curve.values.push_back(number_at(v, rel, w, "a number"));
                });
            spec->curves.push_back(std::move(curve));
        }
    }

    if (const Value* events = json.find("events")) {
        if (!events->is_list()) fail_at(rel, "/events", "expected a list of {\"time\", \"call\"}");
        for (std::size_t i = 0; i < events->as_list().size(); ++i) {
            const Value& e = events->as_list()[i];
            const std::string at = "/events/" + std::to_string(i);
            if (!e.is_map()) fail_at(rel, at, "expected {\"time\", \"call\"}");
            only_keys(e, {"time", "call", "argument"}, rel, at);
            ClipSpec::Event event;
            event.time = number_at(require_key(e, "time", rel, at), rel, at + "/time", "a time");
            if (event.time < 0.0f || event.time > spec->length)
                fail_at(rel, at + "/time", "time outside the clip (0 to its length)");
            const Value& call = require_key(e, "call", rel, at);
            if (!call.is_string()) fail_at(rel, at + "/call", "expected an operation name");
            event.operation = call.as_string();
            if (const Value* argument = e.find("argument")) event.argument = *argument;
            // The operation is checked together with its argument while loading, so a wrong call
            // is reported with its place in the file and not when the clip plays.
            if (auto error = check_event_operation(event.operation, event.argument)) fail_at(rel, at + "/call", *error);
            spec->events.push_back(std::move(event));
        }
        // The file may list events in any order. A stable sort keeps those at the same time as
        // written: 0.5 a, 0.2 b, 0.5 c becomes b, a, c.
        std::stable_sort(spec->events.begin(), spec->events.end(),
                         [](const ClipSpec::Event& a, const ClipSpec::Event& b) { return a.time < b.time; });
    }
    return spec;
}

// Caches in the same way as clip(): one shared object per name, stored only after the whole file
// has passed its checks.
std::shared_ptr<const ControllerSpec> Assets::controller(const std::string& name) {
    auto it = controllers_.find(name);
    if (it != controllers_.end()) return it->second;
    auto spec = read_controller(name);
    controllers_[name] = spec;
    return spec;
}

// Reads parameters, then states, then transitions, whatever order the file has them in, because
// each part is checked against the ones before it. Clips come through clip(), so they stay cached
// even if this controller fails later.
std::shared_ptr<const ControllerSpec> Assets::read_controller(const std::string& name) {
    const std::string rel = "controllers/" + name + ".json";
    if (!is_resource_name(name) || !is_file(resource_path(rel)))
        throw AssetError("no controller named \"" + name + "\" (" + rel + ")");
    const Value json = read_json_file(resource_path(rel));
    if (!json.is_map()) fail_at(rel, "", "expected an object");
    only_keys(json, {"parameters", "default", "states", "transitions"}, rel, "");
    const Value& params = require_key(json, "parameters", rel, "");
    if (!params.is_map()) fail_at(rel, "/parameters", "expected an object of name: kind");
    auto spec = std::make_shared<ControllerSpec>();
    spec->name = name;
    read_parameters(*spec, params, rel);
    // States may be left out, giving a controller of parameters alone, but then "default" and
    // "transitions" have nothing to refer to and are refused. The error points at "default" when
    // both are present.
    if (const Value* states = json.find("states"))
        read_states(*spec, json, states, rel, [this](const std::string& clip_name) { return clip(clip_name); });
    else if (json.find("default") || json.find("transitions"))
        fail_at(rel, json.find("default") ? "/default" : "/transitions",
                "a controller without states has no transitions");
    if (const Value* transitions = json.find("transitions")) read_transitions(*spec, transitions, rel);
    return spec;
}

}  // namespace cs
