#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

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
        bool one_shot;
        std::string file;    // the sound file to play
    };
    // Every play request of the run, newest last (bounded).
    const std::vector<Played>& played() const { return played_; }
    std::uint64_t play_count() const { return play_count_; }
    // Told of every play request as it is made: the desktop front-end plays it.
    std::function<void(const Played&)> listener;

    // Play requests of one clip over the whole run.
    std::uint64_t play_count(const std::string& clip) const {
        auto it = clip_counts_.find(clip);
        return it == clip_counts_.end() ? 0 : it->second;
    }
    void record(Played played) {
        ++play_count_;
        ++clip_counts_[played.clip];
        if (listener) listener(played);
        if (played_.size() >= 4096) played_.erase(played_.begin(), played_.begin() + 2048);
        played_.push_back(std::move(played));
    }

private:
    std::vector<Played> played_;
    std::uint64_t play_count_ = 0;
    std::map<std::string, std::uint64_t> clip_counts_;
};

}  // namespace cs
