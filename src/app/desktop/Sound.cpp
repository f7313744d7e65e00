/*
 * Plays the sounds the engine's audio mixer reports on SDL_mixer channels. The constructor opens
 * the device and hooks a listener, through which play() starts each sound; update() then applies
 * pause, loop volumes and the end of loops. Both voices_ and loops_ refer to channels by number,
 * and the serial given to each started sound tells whether a channel still plays the loop that was
 * put on it. Without a device the listener is not set, so play() is never reached.
 */
#include "app/desktop/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/scene/Assets.h"

namespace cs::desktop {

Sound::Sound(World& engine) : engine_(engine) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine_.log().write(std::string("sound: no audio device (") + SDL_GetError() + "); playing silently");
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine_.log().write(std::string("sound: ") + Mix_GetError() + "; playing silently");
        // The destructor skips its shutdown while open_ is false, so the subsystem started above
        // has to be released here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Mix_AllocateChannels returns how many channels there are, so each channel number has its
    // slot in voices_.
    voices_.resize(static_cast<std::size_t>(Mix_AllocateChannels(24)));
    open_ = true;
    loops_.reserve(16);
    // The listener holds `this` until the destructor clears it through engine_, so the World must
    // outlive this object.
    engine_.audio().listener = [this](const AudioMixer::Played& played) { play(played); };
}

Sound::~Sound() {
    engine_.audio().listener = nullptr;
    if (!open_) return;
    // Halting every channel first means none still reads the samples of a chunk freed below.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : clips_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* Sound::clip(const std::string& name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    try {
        // The assets resolve the name to its file (.wav or .ogg) and refuse one outside the folder.
        const AudioClip found = engine_.assets().sound(name);
        chunk = Mix_LoadWAV(found.path().c_str());
        if (!chunk) engine_.log().write("sound: cannot play \"" + name + "\" (" + Mix_GetError() + ")");
    } catch (const AssetError& e) {
        engine_.log().write(std::string("sound: ") + e.what());
    }
    // A failed load is kept as null too: a broken clip is logged once, and later plays end at the
    // lookup.
    clips_.emplace(name, chunk);
    return chunk;
}

void Sound::play(const AudioMixer::Played& played) {
    Mix_Chunk* chunk = clip(played.clip);
    if (!chunk) return;
    // The record names the object; its source that asked (the one with that clip, or the first).
    AudioSource* source = nullptr;
    if (SceneObject* object = engine_.find_path(played.source))
        for (AudioSource* s : object->get_components<AudioSource>())
            if (!source || s->clip.name() == played.clip) source = s;
    const bool loop = !played.one_shot && source && source->loop;
    // Playing a source again plays its clip from the start: the voice it had stops, so a body
    // that bolts keep touching sounds its death once, not once per bolt on top of each other.
    if (!played.one_shot && source) stop_voice_of(*source);
    // A loop count of -1 repeats without end. When no channel is free the call returns -1 and the
    // sound is dropped.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return;
    Voice& voice = voices_.at(static_cast<std::size_t>(channel));
    voice.serial = ++serial_;
    // A reused channel may still name its former source, whose next play would then cut off this
    // unrelated sound.
    voice.source.reset();
    if (!played.one_shot && source) voice.source = source->weak_from_this();
    const float volume =
        std::clamp(source ? source->volume : 1.0f, 0.0f, 1.0f) * std::clamp(engine_.audio().volume, 0.0f, 1.0f);
    Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    // update() pauses channels only when the flag changes, so a sound started during a pause needs
    // its own.
    if (paused_) Mix_Pause(channel);
    if (loop) loops_.push_back({source->shared_from_this(), channel, voice.serial});
}

void Sound::stop_voice_of(const Component& source) {
    for (std::size_t c = 0; c < voices_.size(); ++c)
        if (voices_[c].source.lock().get() == &source) {
            voices_[c].source.reset();
            if (Mix_Playing(static_cast<int>(c))) Mix_HaltChannel(static_cast<int>(c));
        }
    std::erase_if(loops_, [&](const Loop& l) { return l.source.lock().get() == &source; });
}

void Sound::update() {
    if (!open_) return;
    const AudioMixer& mixer = engine_.audio();
    if (mixer.paused != paused_) {
        paused_ = mixer.paused;
        if (paused_)
            Mix_Pause(-1);
        else
            Mix_Resume(-1);
    }
    const float master = std::clamp(mixer.volume, 0.0f, 1.0f);
    loops_.erase(std::remove_if(loops_.begin(), loops_.end(),
                                [&](const Loop& l) {
                                    auto component = l.source.lock();
                                    // The cast holds because play() fills loops_ from AudioSource
                                    // objects only; an expired source gives null and ends the
                                    // loop.
                                    auto* source = static_cast<AudioSource*>(component.get());
                                    if (source && source->is_playing() && source->active_and_enabled()) {
                                        Mix_Volume(l.channel,
                                                   static_cast<int>(std::lround(std::clamp(source->volume, 0.0f, 1.0f) *
                                                                                master * MIX_MAX_VOLUME)));
                                        return false;
                                    }
                                    // Only if the channel still plays this loop, not a sound that took it over.
                                    if (voices_.at(static_cast<std::size_t>(l.channel)).serial == l.serial)
                                        Mix_HaltChannel(l.channel);
                                    return true;
                                }),
                 loops_.end());
    // The pass above reaches loops only; this silences the channels of plain sounds as well.
    if (master <= 0.0f) Mix_Volume(-1, 0);
}

}  // namespace cs::desktop
