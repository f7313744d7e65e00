// The busiest moment of the hero's mission 14, shared by the benchmarks: the square's pair of
// soldiers with the two chasers that come in while they are fought, the hero hovering before
// them within every one's firing range.
#pragma once

#include <memory>

#include "hero/Reinforcements.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace bench {

// The chasers' waves come in 25 and 30 s after the start; the city's later soldiers (from
// 170 s) stand far apart and are never in one fight with them.
constexpr float fight_waves_until = 30.0f;

inline void bring_in_the_fight(cs::Engine& engine) {
    for (Reinforcements* r : engine.find_components<Reinforcements>())
        if (r->after <= fight_waves_until) r->Arrive();
    engine.step(1.0 / 60.0);
    // Before the open side of the western one's cover (its walls face the other three ways),
    // aiming at it; the eastern one is 16 m away and the chasers walk in.
    cs::SceneObject* hero = engine.find_path("Superman");
    hero->set_position({-6.0f, 3.0f, 10.0f});
    hero->look_at({-6.0f, 1.56f, 0.0f});
}

}  // namespace bench
