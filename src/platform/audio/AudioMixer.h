#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace cs {

// The global audio state: master volume and pause, both kept across scene loads. The desktop
// front-end plays what the audio sources ask for; headless runs keep a record of it instead.
class AudioMixer {
public:
    float volume = 1.0f;
    bool paused = false;

    struct Played {
        std::string source;  // path of the object whose audio source played
        std::string clip;    // the clip's name
        bool one_shot = false;
        std::string file;  // the sound file to play
    };
    // The newest play request, or nullptr before the first.
    const Played* last_played() const { return play_count_ == 0 ? nullptr : &recent_[(play_count_ - 1) % kept]; }
    std::uint64_t play_count() const { return play_count_; }
    // Told of every play request as it is made: the desktop front-end plays it.
    std::function<void(const Played&)> listener;

    // Play requests of one clip over the whole run.
    std::uint64_t play_count(const std::string& clip) const {
        auto it = clip_counts_.find(clip);
        return it == clip_counts_.end() ? 0 : it->second;
    }
    // Soldiers play a shot every frame: the newest plays are kept in a ring whose strings keep
    // their storage, so a running scene records without reaching the heap.
    void record(const std::string& source, const std::string& clip, bool one_shot, const std::string& file) {
        Played& slot = recent_[play_count_ % kept];
        slot.source.assign(source);
        slot.clip.assign(clip);
        slot.one_shot = one_shot;
        slot.file.assign(file);
        ++play_count_;
        auto it = clip_counts_.find(clip);
        if (it == clip_counts_.end()) it = clip_counts_.emplace(clip, 0).first;
        ++it->second;
        if (listener) listener(slot);
    }

    static constexpr std::size_t kept = 64;

private:
    std::array<Played, kept> recent_{};
    std::uint64_t play_count_ = 0;
    std::map<std::string, std::uint64_t> clip_counts_;
};

}  // namespace cs
