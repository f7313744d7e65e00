#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace cs {

// Plays sound clips from assets/resources/sounds. The component's enabled flag is its on/off
// switch: a disabled source plays nothing. Headless runs record what would have played.
class AudioSource : public Component {
public:
    AudioClip clip;
    float volume = 1.0f;
    bool loop = false;
    bool play_on_create = false;

    void on_enable() override;
    void on_disable() override;

    // Plays `clip`, replacing what this source played before.
    void play();
    void stop();
    // Plays `one_shot` over whatever this source plays; an empty clip plays nothing.
    void play_one_shot(const AudioClip& one_shot);
    // The same for a clip looked up by name; PlatformError when there is no such sound.
    void play_one_shot(const std::string& clip_name);
    bool is_playing() const { return playing_; }
    int play_count() const { return play_count_; }

private:
    bool playing_ = false;
    int play_count_ = 0;
    std::string source_path_;  // kept between plays, so that naming the source reuses its storage
};

}  // namespace cs
