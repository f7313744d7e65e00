#pragma once

#include <string>
#include <vector>

#include "platform/anim/AnimationStage.h"
#include "platform/anim/ClipMixer.h"
#include "platform/core/Register.h"

namespace cs {

// A clip file that a clip player may play (assets/clips/NAME.json).
struct ClipRef {
    ClipHandle spec;
};

template <>
struct FieldCodec<ClipRef> {
    static const char* kind() { return "clip"; }
    static std::optional<std::string> check(const Value& v) { return expect_kind(v, v.is_string(), "a clip name"); }
    static ClipRef decode(const Value& v, RefResolver& r);
    static void encode(const ClipRef& c, Value& out) { out = c.spec ? Value(c.spec->name) : Value(); }
};

// A clip player: plays its clips on this object's children by name (a clip file's name after its
// last '/'), at once, with a cross-fade, or queued after the clip playing now. A name it does not
// hold logs a line and changes nothing.
class ClipPlayer : public Animated {
public:
    std::vector<ClipRef> clips;
    std::string play_on_start;  // "" : nothing until asked

    void on_start() override;

    void play(const std::string& name);
    // Fades into `name` over `seconds`; a clip already playing (and not ended) carries on.
    void cross_fade(const std::string& name, float seconds);
    // Starts `name` when the current clip ends (a looping one: at the end of its present loop);
    // at once when nothing plays.
    void play_queued(const std::string& name);
    // The clip playing now (an ended clip that does not loop still counts), or "".
    const std::string& playing() const;

    void animate(float dt) override;

private:
    int index_of(const std::string& name);
    void ensure_bound();

    ClipMixer mixer_;
    std::vector<int> queue_;
    int queued_after_pass_ = 0;
    std::vector<const ClipSpec::Event*> passed_;
};

}  // namespace cs
