/*
 * Moves clips through time, collects the events they pass and blends their tracks into the
 * children's local transforms. bind() comes first: it gives each distinct child path one slot,
 * shared by all clips that key it. start() picks a clip and, for a fade, records the pose shown;
 * advance() then moves the clips and the fade, and write_pose() samples them into the slots and
 * copies the result to the children. Clips and slots are referred to by index, so those lists must
 * not be reordered between binds.
 */
#include "platform/anim/ClipMixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace cs {

namespace {

// Frame times add up with rounding: an event this close after a step's end counts as reached,
// and the next step starts just as far on, so no event is seen twice.
constexpr float event_slack = 1e-5f;
// A clip far shorter than a frame still loops a bounded number of times per step.
constexpr int most_passes_per_step = 1000;

// One bit per channel, combined in Slot::channels to tell write_pose() which parts of the
// transform to set.
constexpr int bit_position = 1, bit_rotation = 2, bit_scale = 4;

void collect(const ClipSpec& clip, float after, float up_to, std::vector<const ClipSpec::Event*>* passed) {
    if (!passed) return;
    // The start is exclusive and the end inclusive. If a step ends at 0.5, an event at 0.500005
    // fires now, and the next step starts after 0.50001 and passes over it.
    for (const auto& e : clip.events)
        if (e.time > after && e.time <= up_to + event_slack) passed->push_back(&e);
}

}  // namespace

void ClipMixer::bind(SceneObject& root, const std::vector<ClipHandle>& clips, Log& log) {
    bound_ = true;
    clips_.clear();
    slots_.clear();
    // Runs parallel to slots_, so a path's position here is its slot's index. A missing child is
    // added to neither list, which keeps them in step.
    std::vector<std::string> paths;
    for (const auto& spec : clips) {
        // A null clip still gets an entry, so the indexes match the caller's list.
        Bound b{spec, {}};
        if (spec)
            for (const auto& track : spec->tracks) {
                auto known = std::find(paths.begin(), paths.end(), track.path);
                if (known != paths.end()) {
                    b.slots.push_back(static_cast<int>(known - paths.begin()));
                    continue;
                }
                SceneObject* child = root.find_child(track.path);
                if (!child) {
                    log.write("clip \"" + spec->name + "\" animates \"" + track.path + "\", which \"" + root.path() +
                              "\" does not have");
                    // The placeholder keeps b.slots parallel to the clip's tracks; apply() skips
                    // it.
                    b.slots.push_back(-1);
                    continue;
                }
                paths.push_back(track.path);
                Slot slot;
                // Slots hold weak references, so a bound mixer does not keep a destroyed child
                // alive.
                slot.object = child->shared_from_this();
                slots_.push_back(slot);
                b.slots.push_back(static_cast<int>(slots_.size()) - 1);
            }
        clips_.push_back(std::move(b));
    }
}

void ClipMixer::start(int index, float fade) {
    previous_.clip = -1;
    // previous_ is set only for a positive fade, so fade_length_ is never zero where the blend
    // weight is divided by it.
    if (fade > 0.0f && current_.clip >= 0) {
        for (auto& slot : slots_)
            if (auto o = slot.object.lock()) {
                // The recorded pose is the base for channels the entered clip keys but the
                // outgoing one does not; without it they would have nothing to blend from.
                slot.position = o->local_position();
                slot.rotation = o->local_rotation();
                slot.scale = o->local_scale();
            }
        previous_ = current_;
        fade_length_ = fade;
        fade_elapsed_ = 0.0f;
    }
    current_ = Playback{};
    current_.clip = index;
}

void ClipMixer::stop() {
    current_ = Playback{};
    previous_ = Playback{};
}

void ClipMixer::step_playback(Playback& p, float dt, std::vector<const ClipSpec::Event*>* passed) const {
    if (p.clip < 0) return;
    const ClipSpec& clip = *clips_[static_cast<std::size_t>(p.clip)].spec;
    // A fresh clip has no lower bound, so events at time 0 fire on its first step.
    float after = p.fresh ? -std::numeric_limits<float>::infinity() : p.time + event_slack;
    p.fresh = false;
    if (!clip.loop) {
        // Time stops exactly at the length. Later steps then cover an empty span and fire nothing
        // more.
        const float end = std::min(p.time + dt, clip.length);
        collect(clip, after, end, passed);
        p.time = end;
        return;
    }
    float t = p.time + dt;
    // With length 1, time 0.9 and a step of 0.3, t is 1.2: events after 0.9 up to the end are
    // collected, t wraps to 0.2, and the call after the loop collects from the start up to 0.2.
    // Landing exactly on the length wraps to 0 as well.
    for (int pass = 0; t >= clip.length; ++pass) {
        if (pass == most_passes_per_step) {
            // Past the limit, the remaining time is folded into one loop without firing its events
            // or counting its passes.
            t = std::fmod(t, clip.length);
            break;
        }
        collect(clip, after, clip.length, passed);
        t -= clip.length;
        ++p.passes;
        after = -std::numeric_limits<float>::infinity();
    }
    collect(clip, after, t, passed);
    p.time = t;
}

void ClipMixer::advance(float clip_dt, float fade_dt, std::vector<const ClipSpec::Event*>& passed) {
    // Only the clip being entered speaks: the one fading out keeps moving but fires nothing.
    step_playback(current_, clip_dt, &passed);
    if (previous_.clip < 0) return;
    // The outgoing clip moves by the same clip_dt as the entered one, so an animator's new state
    // sets the pace of both.
    step_playback(previous_, clip_dt, nullptr);
    fade_elapsed_ += fade_dt;
    // Once the fade is complete, write_pose() in the same frame already uses the current clip
    // alone.
    if (fade_elapsed_ >= fade_length_) previous_.clip = -1;
}

void ClipMixer::apply(const Playback& p, float weight) {
    const Bound& b = clips_[static_cast<std::size_t>(p.clip)];
    const ClipSpec& clip = *b.spec;
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        if (b.slots[i] < 0) continue;
        Slot& slot = slots_[static_cast<std::size_t>(b.slots[i])];
        // The first track to reach a slot in this frame resets its working pose; later tracks and
        // the second clip build on it. The stamp spares a pass over all slots to clear them.
        if (slot.touched_in != stamp_) {
            slot.touched_in = stamp_;
            slot.channels = 0;
            slot.work_position = slot.position;
            slot.work_rotation = slot.rotation;
            slot.work_scale = slot.scale;
        }
        const auto& track = clip.tracks[i];
        const bool whole = weight >= 1.0f;  // no fade: the sample as it is, without a second slerp
        switch (track.channel) {
            case ClipSpec::Channel::position: {
                const Vec3 v = clip.sample_vector(track, p.time);
                slot.work_position = whole ? v : glm::mix(slot.work_position, v, weight);
                slot.channels |= bit_position;
                break;
            }
            case ClipSpec::Channel::rotation: {
                const Quat q = clip.sample_rotation(track, p.time);
                slot.work_rotation = whole ? q : glm::slerp(slot.work_rotation, q, weight);
                slot.channels |= bit_rotation;
                break;
            }
            case ClipSpec::Channel::scale: {
                const Vec3 v = clip.sample_vector(track, p.time);
                slot.work_scale = whole ? v : glm::mix(slot.work_scale, v, weight);
                slot.channels |= bit_scale;
                break;
            }
        }
    }
}

void ClipMixer::write_pose() {
    if (current_.clip < 0) return;
    // Slots start with stamp 0, so the counter must be raised before the first apply() or they
    // would look already touched.
    ++stamp_;
    if (previous_.clip >= 0) {
        // The outgoing clip goes in whole and the entered one is mixed over it, so the order
        // matters. After 0.1 of a 0.4 second fade, the weight is 0.25 and three quarters of the
        // old pose remain.
        apply(previous_, 1.0f);
        apply(current_, std::clamp(fade_elapsed_ / fade_length_, 0.0f, 1.0f));
    } else {
        apply(current_, 1.0f);
    }
    for (auto& slot : slots_) {
        if (slot.touched_in != stamp_) continue;
        auto o = slot.object.lock();
        if (!o) continue;
        // Channels that no playing clip keys are left alone, so other code can drive them.
        if (slot.channels & bit_position) o->set_local_position(slot.work_position);
        if (slot.channels & bit_rotation) o->set_local_rotation(slot.work_rotation);
        if (slot.channels & bit_scale) o->set_local_scale(slot.work_scale);
    }
}

float ClipMixer::normalized_time() const {
    if (current_.clip < 0) return 0.0f;
    const float length = clip(current_.clip)->length;
    return static_cast<float>(current_.passes) + current_.time / length;
}

bool ClipMixer::finished() const {
    if (current_.clip < 0) return false;
    const ClipSpec& c = *clip(current_.clip);
    // Reaching the end compares equal because step_playback() clamps the time to the length.
    return !c.loop && current_.time >= c.length;
}

float ClipMixer::curve_value(const std::string& parameter, float fallback) const {
    if (current_.clip < 0) return fallback;
    const auto* curve = clip(current_.clip)->curve_for(parameter);
    if (!curve) return fallback;
    const float value = clip(current_.clip)->sample_curve(*curve, current_.time);
    if (previous_.clip < 0) return value;
    const auto* before = clip(previous_.clip)->curve_for(parameter);
    // A curve found only in the entered clip takes effect at once, and one found only in the
    // outgoing clip is ignored. When both have it, 2 fading to 6 at weight 0.25 gives 3.
    if (!before) return value;
    const float w = std::clamp(fade_elapsed_ / fade_length_, 0.0f, 1.0f);
    const float old = clip(previous_.clip)->sample_curve(*before, previous_.time);
    return old + (value - old) * w;
}

}  // namespace cs
