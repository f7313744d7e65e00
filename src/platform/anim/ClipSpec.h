#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Value.h"

namespace cs {

struct OperationInfo;

// A clip file (assets/clips/NAME.json), read and checked by Assets: keyed local poses of named
// children of the animated object, float curves that drive controller parameters, and events
// that call an operation on the animated object's components. Immutable once read.
struct ClipSpec {
    enum class Channel { position, rotation, scale };

    // One channel of one child: key times in ascending order, with a value per key.
    struct Track {
        std::string path;  // from the animated object, names joined by '/'
        Channel channel = Channel::position;
        std::vector<float> times;
        std::vector<Vec3> vectors;    // position and scale keys
        std::vector<Quat> rotations;  // rotation keys (written as Euler degrees)
    };

    struct Curve {
        std::string parameter;  // a float parameter of the controller that plays the clip
        std::vector<float> times;
        std::vector<float> values;
    };

    struct Event {
        float time = 0.0f;
        std::string operation;
        Value argument;  // null: the operation takes none
    };

    std::string name;        // the file's name under assets/clips, without .json
    std::string short_name;  // what a clip player plays it by: the name after its last '/'
    float length = 1.0f;
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<Curve> curves;
    std::vector<Event> events;  // by time; events at one time keep the file's order

    // Values at clip time `t` (0 to length): linear between keys (rotations by spherical
    // interpolation), held before the first key and after the last.
    Vec3 sample_vector(const Track& track, float t) const;
    Quat sample_rotation(const Track& track, float t) const;
    float sample_curve(const Curve& curve, float t) const;
    const Curve* curve_for(const std::string& parameter) const;
};

using ClipHandle = std::shared_ptr<const ClipSpec>;

// A controller file (assets/controllers/NAME.json): named parameters, and optionally states that
// each play a clip, with transitions between them.
struct ControllerSpec {
    enum class Kind { boolean, floating, trigger };
    struct Parameter {
        std::string name;
        Kind kind;
        float default_value = 0.0f;
    };

    // "Laser" (a bool is true, or a trigger is set), "!Laser" (a bool is false),
    // "Speed > 0.5" or "Speed < 0.5" (a float).
    struct Condition {
        enum class Test { is_true, is_false, above, below };
        int parameter = 0;
        Test test = Test::is_true;
        float threshold = 0.0f;
    };

    struct State {
        std::string name;
        ClipHandle clip;
        float speed = 1.0f;
    };

    static constexpr int any_state = -1;
    struct Transition {
        int from = any_state;
        int to = 0;
        std::vector<Condition> conditions;
        float exit_time = -1.0f;  // below 0: none; else the state's clip lengths played before it may fire
        float fade = 0.0f;        // cross-fade seconds
    };

    std::string name;
    std::vector<Parameter> parameters;
    std::vector<State> states;
    int default_state = -1;  // -1: a controller of parameters only
    // Transitions from any state come first, then each state's in the file's order.
    std::vector<Transition> transitions;

    const Parameter* find(const std::string& parameter) const;
    int parameter_index(const std::string& parameter) const;
    int state_index(const std::string& state) const;
};

// Whether some registered component class has `operation` taking `argument` (null: none);
// the message says what is wrong when not.
std::optional<std::string> check_event_operation(const std::string& operation, const Value& argument);

}  // namespace cs
