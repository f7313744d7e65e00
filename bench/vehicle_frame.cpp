// A vehicle-mission frame in the headless engine, the rescue vehicle driving up the main street
// on its four ray-cast wheels: frames per second, microseconds per frame and heap allocations
// per frame, as medians over repetitions. Run: build/vehicle_frame
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/store/ProgressStore.h"
#include "vehicle/GamePlayCanvasManager.h"

extern std::atomic<unsigned long long> g_allocations;

namespace {

// Mission 15: its one target lies at the far corner, so the run up the main street passes none.
// The clock is topped up and the vehicle put back at the station before it reaches the north
// wall, so that every frame drives.
void vehicle_mission_driving(benchmark::State& state) {
    cs::EngineOptions options;
    options.campaign = "vehicle";
    auto engine = std::make_unique<cs::Engine>(options);
    engine->store().set_int("level", 15);
    engine->load_scene_now("GamePlay");
    engine->input().set_button("Forward", true);
    for (int i = 0; i < 10; ++i) engine->step(1.0 / 60.0);
    auto* hud = engine->find_component<GamePlayCanvasManager>();
    cs::SceneObject* vehicle = &*hud->CurrentVehicle;
    const cs::Vec3 start = vehicle->position();

    const unsigned long long before = g_allocations.load();
    std::int64_t frames = 0;
    for (auto _ : state) {
        hud->levelTime = 1000;
        if (vehicle->position().z > 100.0f) {
            state.PauseTiming();
            vehicle->set_position(start);
            state.ResumeTiming();
        }
        engine->step(1.0 / 60.0);
        ++frames;
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocations_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames ? frames : 1);
}

}  // namespace

BENCHMARK(vehicle_mission_driving)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
