#include "sniper/hostage/HostageResources.h"

#include <array>
#include <cstdint>
#include <fstream>

#include "platform/scene/Assets.h"
#include "platform/scene/Resources.h"
#include "platform/store/ProgressStore.h"
#include "shell/MissionProgress.h"
#include "shell/GameKeys.h"

namespace hostage {

cs::Vec2 sprite_size(cs::Engine& engine, const std::string& name) {
    if (cs::load_sprite(engine, name).empty()) return cs::Vec2(0.0f);
    // A BMP keeps its width and height as little-endian 32-bit integers at bytes 18 and 22.
    std::ifstream file(engine.assets().resource_sprite_path(name), std::ios::binary);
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

void end_mission(cs::Engine& engine, cs::SceneObject& hud, int condition) {
    hud.child(15).set_active(true);
    engine.store().set_int(keys::condition, condition);
    if (condition == 1) shell::record_win(engine.store(), keys::ulevels);  // won
    engine.load_scene(scenes::game_over);
}

}  // namespace hostage
