#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/core/Register.h"

namespace cs {

// A sound clip from assets/resources/sounds, named without its extension ("click"). A scene
// that names a clip with no sound file fails to load; an empty clip plays nothing.
class AudioClip {
public:
    AudioClip() = default;
    AudioClip(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}

    const std::string& name() const { return name_; }
    // The sound file, for the front-end that plays it.
    const std::string& path() const { return path_; }
    explicit operator bool() const { return !name_.empty(); }

private:
    std::string name_;
    std::string path_;
};

template <>
struct FieldCodec<AudioClip> {
    static const char* kind() { return "sound"; }
    static std::optional<std::string> check(const Value& v);
    static AudioClip decode(const Value& v, RefResolver& r);
    static void encode(const AudioClip& clip, Value& out);
};

}  // namespace cs
