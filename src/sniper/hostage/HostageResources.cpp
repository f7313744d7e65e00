#include "sniper/hostage/HostageResources.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/core/Error.h"
#include "platform/scene/Assets.h"

namespace hostage {

namespace {

// Names stay inside their folder: no absolute path, no "..", no backslash.
bool plain_name(const std::string& name) {
    return !name.empty() && name.front() != '/' && name.find("..") == std::string::npos &&
           name.find('\\') == std::string::npos;
}

std::string sprite_path(cs::Engine& engine, const std::string& name) {
    return engine.assets().resource_path("resources/sprites/" + name + ".bmp");
}

}  // namespace

cs::AudioClip resource_sound(cs::Engine& engine, const std::string& name) {
    if (!plain_name(name)) return {};
    try {
        return engine.assets().sound(name);
    } catch (const cs::AssetError&) {
        return {};
    }
}

std::string resource_sprite(cs::Engine& engine, const std::string& name) {
    if (!plain_name(name)) return {};
    std::error_code ec;
    return std::filesystem::is_regular_file(sprite_path(engine, name), ec) ? name : std::string();
}

cs::Vec2 sprite_size(cs::Engine& engine, const std::string& name) {
    if (resource_sprite(engine, name).empty()) return cs::Vec2(0.0f);
    // A BMP keeps its width and height as little-endian 32-bit integers at bytes 18 and 22.
    std::ifstream file(sprite_path(engine, name), std::ios::binary);
    std::array<unsigned char, 26> header{};
    if (!file.read(reinterpret_cast<char*>(header.data()), header.size()) || header[0] != 'B' || header[1] != 'M')
        return cs::Vec2(0.0f);
    const auto int32_at = [&](std::size_t at) {
        const std::uint32_t u = header[at] | header[at + 1] << 8 | header[at + 2] << 16 |
                                static_cast<std::uint32_t>(header[at + 3]) << 24;
        return static_cast<std::int32_t>(u);
    };
    // A negative height marks a top-down image; its size is the same.
    const std::int32_t height = int32_at(22);
    return {static_cast<float>(int32_at(18)), static_cast<float>(height < 0 ? -height : height)};
}

cs::Template resource_template(cs::Engine& engine, const std::string& name) {
    if (!plain_name(name)) return {};
    const std::string file = "hostage/" + name;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(engine.assets().resource_path("templates/" + file + ".json"), ec)) return {};
    return engine.assets().template_named(file);
}

}  // namespace hostage
