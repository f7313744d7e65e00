#pragma once

#include <string>

#include "platform/core/Component.h"

namespace cs {

// Plays a sound clip from assets/resources/sounds. The component's enabled flag is its on/off
// switch: a disabled source plays nothing. Headless runs record what would have played.
class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    bool play_on_create = false;

    void on_enable() override;
    void on_disable() override;

    void play();
    void stop();
    void play_one_shot(const std::string& clip_name);
    bool is_playing() const { return playing_; }
    int play_count() const { return play_count_; }

private:
    bool playing_ = false;
    int play_count_ = 0;
};

}  // namespace cs
