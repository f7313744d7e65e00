// A hostage-mission frame in the headless engine: frames per second and heap allocations per
// frame, as medians over repetitions. Run: build/hostage_frame
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/store/ProgressStore.h"
#include "sniper/hostage/SniperBody.h"
#include "sniper/hostage/SniperControl.h"

extern std::atomic<unsigned long long> g_allocations;

namespace {

// The last mission ("Level" 15): seven guards walking their loops, the hostage kneeling, the
// scope raised.
std::unique_ptr<cs::Engine> start_mission() {
    cs::EngineOptions options;
    options.campaign = "hostage";
    auto engine = std::make_unique<cs::Engine>(options);
    engine->store().set_int("level", 14);
    engine->load_scene_now("GamePlay");
    engine->step(1.0 / 60.0);
    engine->find_component<SniperControl>()->Aiming();
    for (int i = 0; i < 150; ++i) engine->step(1.0 / 60.0);  // past the show and scope clips
    return engine;
}

void report(benchmark::State& state, std::int64_t frames, unsigned long long before) {
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocations_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames ? frames : 1);
}

// The guards patrol and the aim ray is cast every physics step; nobody shoots.
void hostage_mission_patrol(benchmark::State& state) {
    auto engine = start_mission();
    const unsigned long long before = g_allocations.load();
    std::int64_t frames = 0;
    for (auto _ : state) {
        engine->step(1.0 / 60.0);
        ++frames;
    }
    report(state, frames, before);
}

// A fire moment every tenth frame with the aim on nothing: the magazine counts, a tracer is
// cloned and flies, and every sixth shot reloads. The alarm is kept down and the hostage stays
// put (it would reach its last hiding point and end the mission), so the mission goes on.
void hostage_mission_shooting(benchmark::State& state) {
    auto engine = start_mission();
    // Level and facing world forward (+z), away from the mission: the ray finds no guard.
    engine->find_path("RifleCamera")->set_rotation({1, 0, 0, 0});
    auto* body = engine->find_path("RifleCamera/Holder/SniperBody")->get_component<SniperBody>();
    auto* group = engine->find_path("Level/Mission15");
    engine->find_path("Level/Mission15/Hostage")->components().front()->set_enabled(false);
    const unsigned long long before = g_allocations.load();
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (frames % 10 == 0) engine->call(*body, "FireMomentAnimation");
        engine->step(1.0 / 60.0);
        ++frames;
        state.PauseTiming();
        if (engine->scene_name() != "GamePlay") state.SkipWithError("the mission ended");
        engine->cancel_invokes(*group->components().front());
        state.ResumeTiming();
    }
    report(state, frames, before);
}

}  // namespace

BENCHMARK(hostage_mission_patrol)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(hostage_mission_shooting)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
