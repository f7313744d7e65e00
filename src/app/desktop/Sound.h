#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioMixer.h"

struct Mix_Chunk;

namespace cs {
class World;
class Component;
}  // namespace cs

namespace cs::desktop {

// Plays what the audio sources ask for through SDL2_mixer: clips the assets name, loaded
// on first use; loops stop when their source stops, is switched off or goes. A source's `play`
// restarts its clip: it has one voice, which a second play cuts off (one-shots mix over it). The
// engine's mixer volume and pause apply to every channel. Without an audio device it stays silent.
class Sound {
public:
    explicit Sound(World& engine);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    bool available() const { return open_; }
    // Once per frame: follows the volume and pause, and ends loops whose source stopped.
    void update();

private:
    struct Loop {
        std::weak_ptr<Component> source;
        int channel;
        unsigned long long serial;  // the play that started it, to know the channel is still its own
    };
    struct Voice {
        std::weak_ptr<Component> source;  // whose `play` started the channel (none for a one-shot)
        unsigned long long serial = 0;    // counts every sound started
    };

    void play(const AudioMixer::Played& played);
    void stop_voice_of(const Component& source);
    Mix_Chunk* clip(const std::string& name);

    World& engine_;
    bool open_ = false;
    bool paused_ = false;
    std::unordered_map<std::string, Mix_Chunk*> clips_;
    std::vector<Loop> loops_;
    // What each channel last started; a channel that a later sound took over names that one.
    std::vector<Voice> voices_;
    unsigned long long serial_ = 0;
};

}  // namespace cs::desktop
