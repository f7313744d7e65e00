// The soak run: every scene of every campaign in turn, each played with random player input
// (held keys, axes, presses on whatever button can be pressed now, scene changes included),
// and the resident memory at the start and the end. Memory that grows from frame to frame
// shows here long before a player notices. Run: build/soak [FRAMES] [--seed N]
// (FRAMES in all, default 20000, quick enough for CI; a soak proper is 1000000). --loads N then
// loads the main menu and every mission of every campaign N times over, two frames each, and
// prints the resident memory before and after: what a long session of menus and missions costs.
#include <sys/resource.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/Allocator.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/Assets.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Button.h"

namespace {

double resident_mb() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peak_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Bytes held in heap blocks now: what the program asked for and has not freed, without the free
// space the allocator keeps between blocks. RSS that grows while this stays flat is the
// allocator's, not a leak. -1 where the C library cannot tell.
double heap_in_use_mb() {
#if defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
#else
    return -1.0;
#endif
}

// The resident memory once the allocator has handed its free pages back to the system.
double trimmed_resident_mb() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    return resident_mb();
}

// What a restless player does in one frame.
class RandomPlayer {
public:
    explicit RandomPlayer(std::uint64_t seed) : random_(seed) {}

    void act(cs::Engine& engine) {
        static const char* const keys[] = {"Fire3", "Fire1", "Jump", "Left",     "Right",    "Forward",
                                           "Back",  "Rise",  "Sink", "TurnLeft", "TurnRight"};
        static const char* const axes[] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Turn"};
        cs::Input& input = engine.input();
        if (chance(0.05)) input.set_button(keys[pick(std::size(keys))], chance(0.5));
        if (chance(0.05)) input.set_axis(axes[pick(std::size(axes))], static_cast<float>(unit(random_) * 2.0 - 1.0));
        if (chance(1.0 / 20.0)) press_something(engine);
    }

private:
    bool chance(double p) { return unit(random_) < p; }
    std::size_t pick(std::size_t n) { return static_cast<std::size_t>(random_() % n); }

    void press_something(cs::Engine& engine) {
        buttons_.clear();
        engine.for_each_object([&](cs::SceneObject& o) {
            if (auto* b = o.get_component<cs::Button>(); b && b->pressable()) buttons_.push_back(b);
            return true;
        });
        if (buttons_.empty()) return;
        cs::Button* b = buttons_[pick(buttons_.size())];
        switch (pick(3)) {
            case 0: b->pointer_down(); break;
            case 1: b->pointer_up(); break;
            default: b->press(); break;
        }
    }

    std::mt19937_64 random_;
    std::uniform_real_distribution<double> unit{0.0, 1.0};
    std::vector<cs::Button*> buttons_;
};

}  // namespace

int main(int argc, char** argv) {
    cs::keep_large_blocks_apart();  // as the game's main() does
    long long frames = 20000;
    long long loads = 0;
    std::uint64_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seed" && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--loads" && i + 1 < argc)
            loads = std::atoll(argv[++i]);
        else if (!a.empty() && a[0] != '-')
            frames = std::atoll(a.c_str());
        else {
            std::fprintf(stderr, "usage: soak [FRAMES] [--seed N] [--loads N]\n");
            return 2;
        }
    }
    if (frames <= 0) return 2;

    // Each campaign's scenes, in list order; a file several names share is played once.
    struct Stop {
        std::string campaign, scene;
    };
    std::vector<Stop> stops;
    for (const std::string& campaign : cs::Assets(CITYSTRIKE_ASSET_DIR).campaign_names()) {
        cs::Assets assets(CITYSTRIKE_ASSET_DIR);
        assets.use_campaign(campaign);
        std::vector<std::string> files;
        for (const auto& [name, file] : assets.campaign().scenes)
            if (std::find(files.begin(), files.end(), file) == files.end()) {
                files.push_back(file);
                stops.push_back({campaign, name});
            }
    }
    const long long per_stop = std::max<long long>(1, frames / static_cast<long long>(stops.size()));

    RandomPlayer player(seed);
    std::unique_ptr<cs::Engine> engine;
    double start_mb = 0.0;
    long long run = 0;
    const auto began = std::chrono::steady_clock::now();
    for (const Stop& stop : stops) {
        // The random player may have chosen another mission kind in a main menu: each stop
        // plays in its own campaign.
        if (!engine || engine->assets().campaign().name != stop.campaign) {
            engine.reset();
            cs::EngineOptions options;
            options.campaign = stop.campaign;
            options.seed = seed;
            engine = std::make_unique<cs::Engine>(options);
        }
        engine->load_scene_now(stop.scene);
        if (run == 0) {
            for (int i = 0; i < 60; ++i) engine->step(1.0 / 60.0);  // past the first loads and clones
            start_mb = resident_mb();
        }
        for (long long i = 0; i < per_stop; ++i) {
            player.act(*engine);
            engine->step(1.0 / 60.0);
        }
        run += per_stop;
        std::printf("soak: %s %s: %lld frames, now in %s, RSS %.1f MB\n", stop.campaign.c_str(), stop.scene.c_str(),
                    per_stop, engine->scene_name().c_str(), resident_mb());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf(
        "soak: %lld frames over %zu scenes in %.1f s: RSS %.1f MB at the start, %.1f MB at the end, "
        "peak %.1f MB\n",
        run, stops.size(), seconds, start_mb, resident_mb(), peak_mb());

    if (loads <= 0) return 0;
    engine.reset();
    double loads_start_mb = 0.0, heap_start_mb = 0.0;
    const auto loads_began = std::chrono::steady_clock::now();
    long long report_at = 1;  // rounds 1, 10, 100, ...: where the growth levels off
    for (long long round = 1; round <= loads; ++round) {
        for (const std::string& campaign : cs::Assets(CITYSTRIKE_ASSET_DIR).campaign_names()) {
            if (!engine || engine->assets().campaign().name != campaign) {
                engine.reset();
                cs::EngineOptions options;
                options.campaign = campaign;
                options.seed = seed;
                engine = std::make_unique<cs::Engine>(options);
            }
            auto play = [&](const char* scene) {
                engine->load_scene_now(scene);
                engine->step(1.0 / 60.0);
                engine->step(1.0 / 60.0);
            };
            play("MainManu");
            for (int level = 0; level < 15; ++level) {
                engine->store().set_int("level", level);
                engine->store().set_int("Level", level + 1);
                play("GamePlay");
            }
        }
        if (round == 1) {
            loads_start_mb = resident_mb();
            heap_start_mb = heap_in_use_mb();
        }
        if (round == report_at || round == loads) {
            std::printf("soak: round %lld: RSS %.2f MB, heap in use %.3f MB\n", round, resident_mb(), heap_in_use_mb());
            if (round == report_at) report_at *= 10;
        }
    }
    const double end_mb = resident_mb(), heap_end_mb = heap_in_use_mb();
    std::printf(
        "soak: the main menu and 15 missions of every campaign loaded %lld times in %.1f s: RSS %.2f MB "
        "after the first round, %.2f MB at the end (%+.2f MB); heap in use %.3f MB, then %.3f MB (%+.3f MB); "
        "RSS %.2f MB once the allocator gives its free pages back\n",
        loads, std::chrono::duration<double>(std::chrono::steady_clock::now() - loads_began).count(), loads_start_mb,
        end_mb, end_mb - loads_start_mb, heap_start_mb, heap_end_mb, heap_end_mb - heap_start_mb,
        trimmed_resident_mb());
    return 0;
}
