#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/ClipSpec.h"

namespace cs {

class Log;
class SceneObject;

// Plays clips on the named children of one object: the clip it plays now, the one it fades out
// of, and the poses they write. The controller's states and the clip player both run on it.
// Everything it needs is allocated by `bind`; a running mixer does not touch the heap.
class ClipMixer {
public:
    // Binds the clips this mixer may play (by index) to the children of `root`. A track whose child
    // is missing is skipped, with one log line.
    void bind(SceneObject& root, const std::vector<ClipHandle>& clips, Log& log);
    bool bound() const { return bound_; }
    const ClipSpec* clip(int index) const { return clips_[static_cast<std::size_t>(index)].spec.get(); }

    // Starts clip `index` from its beginning, fading from the pose shown now over `fade` seconds.
    void start(int index, float fade);
    // Stops playing; the children keep their last pose.
    void stop();

    // Moves the current clip on by `clip_dt` seconds and the fade by `fade_dt`, and collects in
    // `passed` every event of the current clip whose time was reached: once per pass over it, so a
    // looping clip gives them every loop (also several loops within one step).
    void advance(float clip_dt, float fade_dt, std::vector<const ClipSpec::Event*>& passed);
    // Writes the sampled local poses: the current clip's, blended over the one it fades from.
    void write_pose();

    int current() const { return current_.clip; }
    bool playing() const { return current_.clip >= 0; }
    // Seconds into the current clip's present pass (a looping clip's present loop).
    float time() const { return current_.time; }
    // Clip lengths played since the current clip started: 1.5 is halfway through its second loop.
    float normalized_time() const;
    // A clip that does not loop and has reached its end.
    bool finished() const;
    // The current clip's curve value for `parameter`, blended with the clip it fades from when that
    // one drives it too; `fallback` when the current clip has no curve for it.
    float curve_value(const std::string& parameter, float fallback) const;

private:
    struct Playback {
        int clip = -1;
        float time = 0.0f;
        int passes = 0;     // completed loops
        bool fresh = true;  // nothing played yet: events at time 0 still ahead
    };
    struct Slot {
        std::weak_ptr<SceneObject> object;
        Vec3 position{0.0f};  // the pose when the last fade began
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
        // The pose being built this frame, and which channels some clip wrote.
        Vec3 work_position{0.0f};
        Quat work_rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 work_scale{1.0f};
        std::uint32_t touched_in = 0;  // frame stamp of the last write_pose that touched it
        int channels = 0;
    };
    struct Bound {
        ClipHandle spec;
        std::vector<int> slots;  // per track: its slot, or -1 when the child is missing
    };

    void step_playback(Playback& p, float dt, std::vector<const ClipSpec::Event*>* passed) const;
    void apply(const Playback& p, float weight);

    bool bound_ = false;
    std::vector<Bound> clips_;
    std::vector<Slot> slots_;
    Playback current_;
    Playback previous_;  // the clip faded out of, while fading
    float fade_length_ = 0.0f;
    float fade_elapsed_ = 0.0f;
    std::uint32_t stamp_ = 0;
};

}  // namespace cs
