// 100 animated figures of 10 animated children each, run frame after frame in the headless
// engine: microseconds per whole frame and heap allocations per steady frame. Each figure's
// controller loops a clip that keys position, rotation and scale of every child, drives "Speed"
// by a curve, fires an event once a loop and applies root motion; the second case also
// cross-fades between two states twice a second. Run: build/anim_frame
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/scene/Assets.h"

// Builds a crowd of animated figures from JSON assets written to a temporary directory, warms it
// up, then times single engine steps. Clip events and root motion reach the figure's component
// during those steps, so their cost is part of the measurement. The allocation count is a
// difference taken around the timed loop.
extern std::atomic<unsigned long long> g_allocations;

namespace {

constexpr int figures = 100;
constexpr int children = 10;

// Walks forward by root motion and counts the steps its clip calls.
class Marcher : public cs::Component {
public:
    int steps = 0;
    cs::Animator* animator = nullptr;
    void Step() { ++steps; }
    void on_root_motion() override {
        // With a frame_delta of 1/60 and Speed at 2, one call moves the figure by forward times
        // 1/30.
        object().translate(object().forward() * engine().time().frame_delta * animator->get_float("Speed"));
    }
};

}  // namespace

// The registered name must match the "call" of the event in clip_json.
CS_REGISTER(Marcher) { cls.op("Step", &Marcher::Step); }

namespace {

// phase sets the sign and size of the middle x rotation key: 1 gives 20, -1 gives -20, so the two
// clips hold different poses for a fade to blend. Track names must match the children that Crowd
// creates.
std::string clip_json(float phase) {
    std::string tracks;
    for (int c = 0; c < children; ++c) {
        const std::string y = std::to_string(0.2f * c);
        if (c) tracks += ",";
        tracks += "\"Part" + std::to_string(c) + "\": {\"position\": [[0, [0, " + y + ", 0]], [0.5, [0.1, " + y +
                  ", 0]], [1, [0, " + y + ", 0]]], \"rotation\": [[0, [0, 0, 0]], [0.5, [" +
                  std::to_string(20 * phase) +
                  ", 10, 0]], [1, [0, 0, 0]]], \"scale\": [[0, [1, 1, 1]], [1, [1, 1.1, 1]]]}";
    }
    return "{\"length\": 1, \"loop\": true, \"tracks\": {" + tracks +
           "}, \"curves\": {\"Speed\": [[0, 1], [0.5, 2], [1, 1]]}, \"events\": [{\"time\": 0.5, \"call\": \"Step\"}]}";
}

class Crowd {
public:
    Crowd() {
        // mkdtemp overwrites the X's in place, so this must be a writable array.
        char pattern[] = "/tmp/citystrike-anim-bench-XXXXXX";
        dir_ = mkdtemp(pattern);
        write("campaigns/bench.json", R"({"scenes": [{"name": "A", "file": "a"}, {"name": "B", "file": "a"}]})");
        write("scenes/a.json", R"({"objects": []})");
        write("clips/march.json", clip_json(1.0f));
        write("clips/sway.json", clip_json(-1.0f));
        write("controllers/crowd.json", R"({"parameters": {"Speed": "float", "Swap": "trigger"},
            "states": {"March": {"clip": "march"}, "Sway": {"clip": "sway", "speed": 1.2}},
            "transitions": [{"from": "March", "to": "Sway", "when": ["Swap"], "fade": 0.25},
                            {"from": "Sway", "to": "March", "when": ["Swap"], "fade": 0.25}]})");
        cs::EngineOptions options;
        options.asset_dir = dir_;
        options.campaign = "bench";
        engine = std::make_unique<cs::Engine>(options);
        auto controller = engine->assets().controller("crowd");
        for (int f = 0; f < figures; ++f) {
            cs::SceneObject& figure = engine->create_object("Figure" + std::to_string(f));
            // Ten to a row, 3 units apart: figure 37 stands at x 21, z 9.
            figure.set_position({static_cast<float>(f % 10) * 3.0f, 0.0f, static_cast<float>(f / 10) * 3.0f});
            for (int c = 0; c < children; ++c) engine->create_object("Part" + std::to_string(c), &figure);
            auto& marcher = figure.add_component<Marcher>();
            auto& animator = figure.add_component<cs::Animator>();
            animator.controller.spec = controller;
            animator.apply_root_motion = true;
            // on_root_motion reads this pointer unchecked, so it is set before the first step.
            marcher.animator = &animator;
            animators.push_back(&animator);
        }
        for (int i = 0; i < 120; ++i) engine->step(1.0 / 60.0);  // bound, looped, faded once
        // Both transitions wait on Swap, so the crossing also runs once before anything is
        // counted.
        for (auto* a : animators) a->set_trigger("Swap");
        for (int i = 0; i < 60; ++i) engine->step(1.0 / 60.0);
    }
    ~Crowd() {
        // The engine goes first, while its asset directory still exists; as a member it would
        // otherwise outlive this body.
        engine.reset();
        std::filesystem::remove_all(dir_);
    }

    std::unique_ptr<cs::Engine> engine;
    std::vector<cs::Animator*> animators;

private:
    void write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(dir_ + "/" + rel).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the engine is made.
        std::ofstream(dir_ + "/" + rel) << text;
    }
    std::string dir_;
};

void run(benchmark::State& state, bool fading) {
    Crowd crowd;
    // Read after the crowd is built, which keeps setup and warm-up out of the count.
    const unsigned long long before = g_allocations.load();
    std::int64_t frames = 0;
    for (auto _ : state) {
        // Frames 0, 30, 60 and so on: half a second apart at 60 steps a second.
        if (fading && frames % 30 == 0)
            for (auto* a : crowd.animators) a->set_trigger("Swap");
        crowd.engine->step(1.0 / 60.0);
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames ? frames : 1);
    // The inverted rate is seconds per frame: 600 frames in 0.3 s give 0.0005, printed with a
    // micro prefix as 500u.
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
}

void BM_crowd_looping(benchmark::State& state) { run(state, false); }
void BM_crowd_cross_fading(benchmark::State& state) { run(state, true); }

}  // namespace

BENCHMARK(BM_crowd_looping)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_crowd_cross_fading)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
