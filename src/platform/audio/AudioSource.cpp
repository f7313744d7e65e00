/*
 * Turns play requests into records in the engine's AudioMixer, whose listener does the actual
 * playing. Requests from an inactive or disabled source, or with an empty clip, are dropped before
 * they are counted.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioMixer.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/scene/Assets.h"

namespace cs {

CS_REGISTER(AudioSource) {
    cls.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("play_on_create", &AudioSource::play_on_create)
        .op("play", &AudioSource::play)
        .op("stop", &AudioSource::stop);
}

void AudioSource::on_enable() {
    if (play_on_create) play();
}

void AudioSource::on_disable() { playing_ = false; }

void AudioSource::play() {
    if (!active_and_enabled() || !clip) return;
    playing_ = true;
    ++play_count_;
    // Written anew at each play, since the object may have been renamed or moved to another
    // parent.
    object().write_path(source_path_);
    engine().audio().record(source_path_, clip.name(), false, clip.path());
}

void AudioSource::stop() { playing_ = false; }

// Leaves playing_ alone, so a one-shot does not change what is_playing reports.
void AudioSource::play_one_shot(const AudioClip& one_shot) {
    if (!active_and_enabled() || !one_shot) return;
    ++play_count_;
    object().write_path(source_path_);
    engine().audio().record(source_path_, one_shot.name(), true, one_shot.path());
}

void AudioSource::play_one_shot(const std::string& clip_name) {
    try {
        play_one_shot(engine().assets().sound(clip_name));
    } catch (const AssetError& e) {
        // Rethrown as PlatformError, the type that the engine logs when a hook throws it.
        throw PlatformError(e.what());
    }
}

}  // namespace cs
