// One lightning bolt updated frame after frame in the headless engine: microseconds per bolt
// update (generator, mesh buffers, hand-over to the mesh) and heap allocations per steady-state
// frame, for the default bolt (10 strikes of 10 points) and for 10, 100 and 1000 points per
// strike, with the fitted growth in the point count. Run: build/thunder_update
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

#include "effects/Thunder.h"
#include "effects/ThunderGeneratorFall.h"
#include "effects/ThunderGeneratorSimple.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"

extern std::atomic<unsigned long long> g_allocations;

namespace {

enum class Kind { fall, simple };

struct BoltScene {
    std::unique_ptr<cs::Engine> engine = std::make_unique<cs::Engine>();
    Thunder* thunder = nullptr;
};

// A camera, a start point, a rooftop-sized target and the bolt; `sections` < 0 keeps the defaults.
BoltScene make_scene(Kind kind, int sections) {
    BoltScene scene;
    cs::Engine& engine = *scene.engine;
    cs::SceneObject& camera = engine.create_object("Camera");
    camera.set_tag("MainCamera");
    camera.set_position({0.0f, 10.0f, -40.0f});
    camera.add_component<cs::Camera>();
    cs::SceneObject& start = engine.create_object("Start");
    start.set_position({0.0f, 40.0f, 0.0f});
    cs::SceneObject& target = engine.create_object("Target");
    target.set_local_scale({20.0f, 1.0f, 20.0f});
    cs::MeshFilter& filter = target.add_component<cs::MeshFilter>();
    filter.primitive = "box";

    cs::SceneObject& bolt = engine.create_object("Bolt");
    if (kind == Kind::fall) {
        auto& fall = bolt.add_component<ThunderGeneratorFall>();
        fall.StartPoint = start.ref();
        fall.TargetMesh = target.ref();
    } else {
        auto& simple = bolt.add_component<ThunderGeneratorSimple>();
        simple.StartPoint = start.ref();
        simple.EndPoint = target.ref();
    }
    scene.thunder = &bolt.add_component<Thunder>();
    if (sections >= 0) scene.thunder->iThunderNbSection = sections;
    for (int i = 0; i < 10; ++i) engine.step(1.0 / 60.0);  // past the start and the first rebuild
    return scene;
}

void run(benchmark::State& state, Kind kind, int sections) {
    BoltScene scene = make_scene(kind, sections);
    cs::Engine& engine = *scene.engine;
    Thunder& thunder = *scene.thunder;
    const unsigned long long before = g_allocations.load();
    std::int64_t frames = 0;
    for (auto _ : state) {
        // The frame's clock moves on as the engine's would; the bolt's frame hook is the update.
        engine.time().game_time += 1.0 / 60.0;
        thunder.on_frame();
        ++frames;
    }
    const double per_frame =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames ? frames : 1);
    state.counters["allocations_per_frame"] = per_frame;
    const int points = thunder.iThunderNBStrike * thunder.iThunderNbSection;
    state.counters["points"] = points;
    state.counters["ns_per_point"] = benchmark::Counter(static_cast<double>(frames) * points,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetComplexityN(thunder.iThunderNbSection);
}

// Whole frames of the engine with one bolt, refresh routine included.
void run_frames(benchmark::State& state, Kind kind) {
    BoltScene scene = make_scene(kind, static_cast<int>(state.range(0)));
    const unsigned long long before = g_allocations.load();
    std::int64_t frames = 0;
    for (auto _ : state) {
        scene.engine->step(1.0 / 60.0);
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames ? frames : 1);
}

void default_bolt(benchmark::State& state) { run(state, Kind::fall, -1); }
void fall_bolt(benchmark::State& state) { run(state, Kind::fall, static_cast<int>(state.range(0))); }
void simple_bolt(benchmark::State& state) { run(state, Kind::simple, static_cast<int>(state.range(0))); }
void fall_bolt_frame(benchmark::State& state) { run_frames(state, Kind::fall); }

}  // namespace

BENCHMARK(default_bolt)->Unit(benchmark::kMicrosecond);
BENCHMARK(fall_bolt)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
BENCHMARK(simple_bolt)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
BENCHMARK(fall_bolt_frame)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
