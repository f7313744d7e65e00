#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace cs {
class Text;
}

// The main menu's sound switch. It keeps its answer under both keys the missions read ("soundOn"
// for the vehicle missions, "Sound" for the hostage mission; 0 on, 1 off) and sets the global
// volume to match, at the menu's start and at every press.
class SoundSwitch : public cs::Component {
public:
    cs::Ref<cs::Text> label;
    std::string on_text = "SOUND ON";
    std::string off_text = "SOUND OFF";
    cs::AudioClip Click;

    void on_start() override;

    // UI action: sound on if it was off, off if it was on.
    void Toggle();

    bool sound_on() const;

private:
    void show(bool on);
};
