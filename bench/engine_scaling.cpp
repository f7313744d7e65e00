// How engine costs grow: a world pose read by the depth of its object, a ray cast by the
// number of colliders in the scene, and the busiest hero fight with more soldiers and more
// bolts. Medians over repetitions. Run: build/engine_scaling
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "hero/DestroyByContact.h"
#include "hero/EnemyRaycastShooting.h"
#include "hero/GameManager.h"
#include "hero_fight.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Assets.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Button.h"

namespace {

// A chain of `depth` objects, each turned and offset from its parent.
cs::SceneObject& chain(cs::Engine& engine, int depth, cs::SceneObject*& root) {
    cs::SceneObject* at = nullptr;
    for (int i = 0; i < depth; ++i) {
        at = &engine.create_object("Link", at);
        at->set_local_position({0.5f, 0.0f, 1.0f});
        at->set_local_rotation(glm::angleAxis(0.1f, cs::world_up));
        if (i == 0) root = at;
    }
    return *at;
}

// The leaf's world position, read again and again: the cache answers.
void pose_read(benchmark::State& state) {
    cs::Engine engine;
    cs::SceneObject* root = nullptr;
    cs::SceneObject& leaf = chain(engine, static_cast<int>(state.range(0)), root);
    for (auto _ : state) benchmark::DoNotOptimize(leaf.position());
}

// The same read after the chain's root moved: the chain is worked out once, then cached.
void pose_read_after_root_moved(benchmark::State& state) {
    cs::Engine engine;
    cs::SceneObject* root = nullptr;
    cs::SceneObject& leaf = chain(engine, static_cast<int>(state.range(0)), root);
    float x = 0.0f;
    for (auto _ : state) {
        root->set_local_position({x += 1e-3f, 0.0f, 0.0f});
        benchmark::DoNotOptimize(leaf.position());
    }
}

// A ray cast among `n` fixed colliders off the ray's path, one of which moves every cast: the
// cost follows what moved, not how many there are.
void raycast_among(benchmark::State& state) {
    cs::Engine engine;
    const int n = static_cast<int>(state.range(0));
    std::vector<cs::SceneObject*> crates;
    for (int i = 0; i < n; ++i) {
        cs::SceneObject& o = engine.create_object("Crate");
        o.set_position({static_cast<float>(i % 32) * 3.0f + 5.0f, 0.0f, static_cast<float>(i / 32) * 3.0f});
        o.add_component<cs::BoxCollider>();
        crates.push_back(&o);
    }
    engine.create_object("Wall").add_component<cs::BoxCollider>();
    engine.step(1.0 / 60.0);
    int k = 0;
    for (auto _ : state) {
        cs::SceneObject& moved = *crates[static_cast<std::size_t>(k++ % n)];
        moved.set_position(moved.position() + cs::Vec3(0.0f, 0.0f, 1e-4f));
        benchmark::DoNotOptimize(engine.physics().raycast({0, 0, -5}, {0, 0, 1}, 20.0f));
    }
}

// The busiest fight (bench/hero_frame.cpp) with the soldiers multiplied by range(0), the extra
// ones cloned in a ring around the hero within firing range, and range(1) bolts fired per frame.
void busiest_fight_scaled(benchmark::State& state) {
    const int soldier_factor = static_cast<int>(state.range(0));
    const int bolt_factor = static_cast<int>(state.range(1));
    auto engine = std::make_unique<cs::Engine>();
    engine->store().set_int("level", 14);
    engine->load_scene_now("GamePlay");
    for (int i = 0; i < 10; ++i) engine->step(1.0 / 60.0);
    bench::bring_in_the_fight(*engine);
    cs::SceneObject* hero = engine->find_path("Superman");
    GameManager* director = engine->find_component<GameManager>();

    const cs::Template soldier = engine->assets().template_named("hero/Soldier");
    const int base = static_cast<int>(engine->find_components<EnemyRaycastShooting>().size());
    const int extra = base * (soldier_factor - 1);
    for (int i = 0; i < extra; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(std::max(extra, 1));
        const cs::Vec3 at = hero->position() + cs::Vec3(std::cos(a) * 12.0f, 0.0f, std::sin(a) * 12.0f);
        cs::Ref<cs::SceneObject> clone = engine->clone(soldier, {at.x, 1.2f, at.z}, cs::Quat(1, 0, 0, 0));
        clone->get_component<EnemyRaycastShooting>()->player = hero->ref();
    }
    auto soldiers = engine->find_components<DestroyByContact>();
    engine->find_path("Canvas/FireButton")->get_component<cs::Button>()->pointer_down();
    std::vector<cs::SceneObject*> tagged;
    double bolts = 0.0;
    std::int64_t frames = 0;
    auto frame = [&] {
        director->time = 1000;
        GameManager::Health = 100.0f;
        GameManager::playerhealth = 100.0f;
        for (auto* s : soldiers) s->enemyhealth = 100000.0f;  // none falls, however many bolts land
        // The director fires one bolt a frame; the others leave the same muzzle a little apart.
        for (int b = 1; b < bolt_factor; ++b) {
            const cs::Vec3 spread = director->spawnpoint->right() * (0.3f * static_cast<float>(b));
            engine->clone(director->Bullet, director->spawnpoint->position() + spread,
                          director->spawnpoint->rotation());
        }
        engine->step(1.0 / 60.0);
    };
    for (int i = 0; i < 1200; ++i) frame();
    for (auto _ : state) {
        frame();
        ++frames;
        state.PauseTiming();
        engine->find_all_with_tag("Bullet", tagged);
        bolts += static_cast<double>(tagged.size());
        state.ResumeTiming();
    }
    state.counters["soldiers"] = static_cast<double>(soldiers.size());
    state.counters["bolts_in_flight"] = bolts / static_cast<double>(frames ? frames : 1);
}

}  // namespace

BENCHMARK(pose_read)->Arg(1)->Arg(5)->Arg(20)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(pose_read_after_root_moved)->Arg(1)->Arg(5)->Arg(20)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(raycast_among)->Arg(10)->Arg(100)->Arg(1000)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(busiest_fight_scaled)
    ->ArgsProduct({{1, 2, 4, 8}, {1}})
    ->ArgsProduct({{1}, {2, 4, 8}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
