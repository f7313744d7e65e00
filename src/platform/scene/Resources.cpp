/*
 * Name lookups for sounds, sprites and templates that go through the engine's Assets and differ in
 * how a miss or an unreadable file reaches the caller.
 */
#include "platform/scene/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include "platform/core/Error.h"
#include "platform/scene/Assets.h"

namespace cs {

AudioClip load_sound(World& engine, const std::string& name) { return engine.assets().resource_sound(name); }

std::string load_sprite(World& engine, const std::string& name) {
    // The path only tells whether the sprite exists; the caller gets its own name back.
    return engine.assets().resource_sprite_path(name).empty() ? std::string() : name;
}

Template load_template(World& engine, const std::string& name) {
    try {
        return engine.assets().resource_template(name);
    } catch (const AssetError& e) {
        engine.log().write(std::string("resource template \"") + name + "\": " + e.what());
        return {};
    }
}

Template require_template(World& engine, const std::string& name) {
    Template t = load_template(engine, name);
    // A read fault ends here too, already logged and turned into an empty template.
    if (!t) throw PlatformError("no template resource \"" + name + "\"");
    return t;
}

}  // namespace cs
