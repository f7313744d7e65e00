/*
 * Samples clip tracks and curves at a time, finds controller parameters and states by name, and
 * checks the operations that events call. The samplers share one path: a lone key is returned as
 * it stands, otherwise span_at picks two neighbouring keys and the blend between them. Name
 * lookups are linear scans where the first match wins.
 */
#include "platform/anim/ClipSpec.h"

#include <algorithm>

#include "platform/core/Registry.h"

namespace cs {

namespace {

// The keys around `t` in a track of two keys or more: the index of the key after it (1 to
// size - 1) and the fraction of the way from the key before.
struct Span {
    std::size_t next;
    float fraction;
};

Span span_at(const std::vector<float>& times, float t) {
    // The two early returns keep next - 1 and next valid indices for what follows.
    if (t <= times.front()) return {1, 0.0f};
    if (t >= times.back()) return {times.size() - 1, 1.0f};
    // The first key strictly later than t, so a t exactly on a key starts the span there. With
    // times 0, 0.5 and 2, t = 0.8 gives next = 2 and fraction 0.3 / 1.5 = 0.2.
    const auto next = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    const float from = times[next - 1];
    const float gap = times[next] - from;
    return {next, gap > 0.0f ? (t - from) / gap : 1.0f};
}

}  // namespace

Vec3 ClipSpec::sample_vector(const Track& track, float t) const {
    if (track.vectors.size() == 1) return track.vectors.front();
    const Span s = span_at(track.times, t);
    return glm::mix(track.vectors[s.next - 1], track.vectors[s.next], s.fraction);
}

Quat ClipSpec::sample_rotation(const Track& track, float t) const {
    if (track.rotations.size() == 1) return track.rotations.front();
    const Span s = span_at(track.times, t);
    return glm::slerp(track.rotations[s.next - 1], track.rotations[s.next], s.fraction);
}

float ClipSpec::sample_curve(const Curve& curve, float t) const {
    if (curve.values.size() == 1) return curve.values.front();
    const Span s = span_at(curve.times, t);
    return curve.values[s.next - 1] + (curve.values[s.next] - curve.values[s.next - 1]) * s.fraction;
}

const ClipSpec::Curve* ClipSpec::curve_for(const std::string& parameter) const {
    for (const auto& c : curves)
        if (c.parameter == parameter) return &c;
    return nullptr;
}

const ControllerSpec::Parameter* ControllerSpec::find(const std::string& parameter) const {
    const int i = parameter_index(parameter);
    return i < 0 ? nullptr : &parameters[static_cast<std::size_t>(i)];
}

int ControllerSpec::parameter_index(const std::string& parameter) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return static_cast<int>(i);
    return -1;
}

int ControllerSpec::state_index(const std::string& state) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

// An empty result means accepted: one class whose operation can coerce the argument is enough,
// even if others with the same operation name refuse it.
std::optional<std::string> check_event_operation(const std::string& operation, const Value& argument) {
    bool named = false;
    std::string takes;
    for (const auto& cls : Registry::instance().classes()) {
        const ClassInfo* info = Registry::instance().find(cls->name);  // with its bases merged
        const OperationInfo* op = info->operation(operation);
        if (!op) continue;
        if (coerce_arg(op->arg, argument)) return std::nullopt;
        named = true;
        // Overwritten at each refusal, so the message names the kind wanted by the last class that
        // refused.
        takes = arg_kind_name(op->arg);
    }
    if (!named) return "no component has an operation \"" + operation + "\"";
    return "\"" + operation + "\" takes " + takes + ", not " +
           (argument.is_null() ? std::string("none") : argument.to_json());
}

}  // namespace cs
