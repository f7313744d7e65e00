/*
 * Decodes null or an empty string to an empty clip; Assets resolves other names.
 */
#include "platform/audio/AudioClip.h"

#include "platform/scene/Assets.h"

namespace cs {

AudioClip FieldCodec<AudioClip>::decode(const Value& v, RefResolver& r) {
    if (v.is_null() || v.as_string().empty()) return {};
    return r.assets().sound(v.as_string());
}

}  // namespace cs
