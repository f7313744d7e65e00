/*
 * Keeps the stored sound setting, the global volume and the button's label in step. Both the start
 * and a press end in show, which applies the state; only a press writes to the store.
 */
#include "shell/SoundSwitch.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Text.h"
#include "shell/GameKeys.h"

CS_REGISTER(SoundSwitch) {
    cls.field("label", &SoundSwitch::label)
        .field("on_text", &SoundSwitch::on_text)
        .field("off_text", &SoundSwitch::off_text)
        .field("Click", &SoundSwitch::Click)
        .op("Toggle", &SoundSwitch::Toggle);
}

// Only a stored 1 means off, so a player who has never touched the switch has sound. The second
// key is written by Toggle but never read here.
bool SoundSwitch::sound_on() const { return engine().store().get_int(keys::sound_on, 0) != 1; }

void SoundSwitch::on_start() { show(sound_on()); }

void SoundSwitch::Toggle() {
    const bool on = !sound_on();
    auto& store = engine().store();
    store.set_int(keys::sound_on, on ? 0 : 1);
    store.set_int(keys::sound, on ? 0 : 1);
    store.save();
    show(on);
    // Heard only when the sound comes on: the switch speaks at the new volume.
    if (auto* source = get_component<cs::AudioSource>()) source->play_one_shot(Click);
}

// Switching off only drops the volume; the paused flag is left as it was.
void SoundSwitch::show(bool on) {
    auto& audio = engine().audio();
    audio.volume = on ? 1.0f : 0.0f;
    if (on) audio.paused = false;  // a hostage mission left with sound off keeps audio paused
    if (label) label->text = on ? on_text : off_text;
}
