// A hero-mission frame in the headless engine: frames per second, microseconds per frame and
// heap allocations per frame, as medians over repetitions. Run: build/hero_frame
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

#include "hero/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Button.h"

extern std::atomic<unsigned long long> g_allocations;

namespace {

std::unique_ptr<cs::Engine> start_mission(int mission) {
    auto engine = std::make_unique<cs::Engine>();
    engine->store().set_int("level", mission);
    engine->load_scene_now("GamePlay");
    for (int i = 0; i < 10; ++i) engine->step(1.0 / 60.0);  // past the start and the first clones
    return engine;
}

void run_frames(benchmark::State& state, cs::Engine& engine, bool keep_energy = false) {
    const unsigned long long before = g_allocations.load();
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (keep_energy) GameManager::Health = 100.0f;  // every frame fires
        engine.step(1.0 / 60.0);
        ++frames;
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocations_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames ? frames : 1);
}

// The mission as it starts: HUD, bars, countdown, no firing.
void hero_mission_idle(benchmark::State& state) {
    auto engine = start_mission(static_cast<int>(state.range(0)));
    run_frames(state, *engine);
}

// The fire button held with energy to spare: a bolt is cloned every frame.
void hero_mission_firing(benchmark::State& state) {
    auto engine = start_mission(static_cast<int>(state.range(0)));
    auto* fire = engine->find_path("Canvas/FireButton")->get_component<cs::Button>();
    fire->pointer_down();
    run_frames(state, *engine, true);
}

}  // namespace

BENCHMARK(hero_mission_idle)->Arg(0)->Arg(14)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(hero_mission_firing)->Arg(14)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
