/*
 * Converts sound fields between scene values and clips. An empty clip is written as null, and null
 * or an empty string reads back as an empty clip without an asset lookup.
 */
#include "platform/audio/AudioClip.h"

#include "platform/core/Registry.h"
#include "platform/core/Value.h"
#include "platform/scene/Assets.h"

namespace cs {

std::optional<std::string> FieldCodec<AudioClip>::check(const Value& v) {
    return expect_kind(v, v.is_string() || v.is_null(), "a sound name");
}

void FieldCodec<AudioClip>::encode(const AudioClip& clip, Value& out) { out = clip ? Value(clip.name()) : Value(); }

AudioClip FieldCodec<AudioClip>::decode(const Value& v, RefResolver& r) {
    if (v.is_null() || v.as_string().empty()) return {};
    return r.assets().sound(v.as_string());
}

}  // namespace cs
