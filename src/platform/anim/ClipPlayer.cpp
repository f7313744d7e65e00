/*
 * Plays clips by name on one mixer, with a queue of clips waiting behind the current one. The play
 * calls find their clip through index_of, which binds the mixer on first use; animate then
 * advances the clip, fires events, starts the next queued clip and writes the pose. Positions in
 * `clips` serve as the mixer's indexes, so the list must keep its order once bound.
 */
#include "platform/anim/ClipPlayer.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/scene/Assets.h"

namespace cs {

ClipRef FieldCodec<ClipRef>::decode(const Value& v, RefResolver& r) { return ClipRef{r.assets().clip(v.as_string())}; }

CS_REGISTER(ClipPlayer) {
    cls.field("clips", &ClipPlayer::clips)
        .field("play_on_start", &ClipPlayer::play_on_start)
        .op("play", &ClipPlayer::play)
        .op("play_queued", &ClipPlayer::play_queued);
    cls.info().dynamic_get = [](const Component& c, const std::string& name) -> std::optional<Value> {
        if (name == "playing") return Value(static_cast<const ClipPlayer&>(c).playing());
        return std::nullopt;
    };
}

void ClipPlayer::on_start() {
    if (!play_on_start.empty()) play(play_on_start);
}

void ClipPlayer::ensure_bound() {
    // Binding happens once, so clips added to the list afterwards are not known to the mixer.
    if (mixer_.bound()) return;
    std::vector<ClipHandle> handles;
    for (const auto& c : clips) handles.push_back(c.spec);
    mixer_.bind(object(), handles, engine().log());
    queue_.reserve(4);
    passed_.reserve(8);
}

int ClipPlayer::index_of(const std::string& name) {
    ensure_bound();
    // When two clips share a short name, the first one is played.
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].spec && clips[i].spec->short_name == name) return static_cast<int>(i);
    engine().log().write("ClipPlayer on \"" + object().path() + "\" has no clip \"" + name + "\"");
    return -1;
}

void ClipPlayer::play(const std::string& name) {
    const int index = index_of(name);
    if (index < 0) return;
    queue_.clear();
    mixer_.start(index, 0.0f);
}

void ClipPlayer::cross_fade(const std::string& name, float seconds) {
    const int index = index_of(name);
    if (index < 0) return;
    // The queue is dropped even when the clip is already playing and simply carries on.
    queue_.clear();
    if (mixer_.current() == index && !mixer_.finished()) return;
    mixer_.start(index, seconds);
}

void ClipPlayer::play_queued(const std::string& name) {
    const int index = index_of(name);
    if (index < 0) return;
    if (!mixer_.playing()) {
        mixer_.start(index, 0.0f);
        return;
    }
    // Only the first queued clip records the pass: queued at 2.4 clip lengths, it stores 2 and
    // starts once the third loop is complete.
    if (queue_.empty()) queued_after_pass_ = static_cast<int>(std::floor(mixer_.normalized_time()));
    queue_.push_back(index);
}

const std::string& ClipPlayer::playing() const {
    static const std::string none;
    return mixer_.playing() ? mixer_.clip(mixer_.current())->short_name : none;
}

void ClipPlayer::animate(float dt) {
    if (!mixer_.playing()) return;
    passed_.clear();
    mixer_.advance(dt, dt, passed_);
    fire(passed_, mixer_.clip(mixer_.current())->name);
    // An event may have switched the player off or destroyed its object.
    if (!active_and_enabled() || object().destroy_pending()) return;
    const bool ended =
        mixer_.finished() || std::floor(mixer_.normalized_time()) > static_cast<float>(queued_after_pass_);
    if (!queue_.empty() && ended) {
        const int next = queue_.front();
        queue_.erase(queue_.begin());
        // The next clip counts its passes from 0, so a further queued clip waits until this one
        // has played through once.
        queued_after_pass_ = 0;
        mixer_.start(next, 0.0f);
    }
    // Written after the switch, so a clip taken from the queue shows its opening pose in this same
    // frame.
    mixer_.write_pose();
}

}  // namespace cs
