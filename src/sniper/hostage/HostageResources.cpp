#include "sniper/hostage/HostageResources.h"

#include <array>
#include <cstdint>
#include <fstream>

#include "platform/core/SceneObject.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Resources.h"
#include "platform/store/ProgressStore.h"
#include "shell/GameKeys.h"
#include "shell/MissionProgress.h"

namespace hostage {

// No end of its own: far past the city and the cameras' far plane, and short enough that the
// hit distance keeps its centimetres in a float.
constexpr float aim_ray_length = 2000.0f;

std::optional<cs::RayHit> aim_ray(cs::World& engine, const cs::SceneObject& origin) {
    return engine.physics().raycast(origin.position(), origin.forward(), aim_ray_length, aim_filter());
}

cs::Vec2 sprite_size(cs::World& engine, const std::string& name) {
    if (cs::load_sprite(engine, name).empty()) return cs::Vec2(0.0f);
    std::ifstream file(engine.assets().resource_sprite_path(name), std::ios::binary);
    std::array<unsigned char, 26> header{};
    if (!file.read(reinterpret_cast<char*>(header.data()), header.size())) return cs::Vec2(0.0f);
    const auto int32_at = [&](std::size_t at, bool big_endian) {
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(header[at + (big_endian ? 3 - i : i)]) << (8 * i);
        return static_cast<std::int32_t>(u);
    };
    // A PNG's header chunk holds its width and height (big-endian) from byte 16.
    if (header[0] == 0x89 && header[1] == 'P' && header[2] == 'N' && header[3] == 'G')
        return {static_cast<float>(int32_at(16, true)), static_cast<float>(int32_at(20, true))};
    // A BMP keeps its width and height as little-endian 32-bit integers at bytes 18 and 22; a
    // negative height marks a top-down image, its size the same.
    if (header[0] != 'B' || header[1] != 'M') return cs::Vec2(0.0f);
    const std::int32_t height = int32_at(22, false);
    return {static_cast<float>(int32_at(18, false)), static_cast<float>(height < 0 ? -height : height)};
}

void end_mission(cs::World& engine, cs::SceneObject& hud, int condition) {
    hud.child(15).set_active(true);
    engine.store().set_int(keys::condition, condition);
    if (condition == 1) shell::record_win(engine.store(), keys::ulevels);  // won
    engine.load_scene(scenes::game_over);
}

}  // namespace hostage
