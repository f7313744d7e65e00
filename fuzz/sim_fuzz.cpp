// The sim's script reader on any bytes, on one engine that lives through the run (as the
// desktop's --sim does). Frames per command are capped so that a slow input is not a hang.
#include <cstddef>
#include <memory>
#include <sstream>

#include "app/Sim.h"
#include "platform/core/Engine.h"
#include "platform/scene/Assets.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    static std::unique_ptr<cs::Engine> engine = [] {
        auto e = std::make_unique<cs::Engine>(cs::EngineOptions{});
        e->load_scene_now(e->assets().campaign().scenes.front().first);
        return e;
    }();
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out, err;
    cs::run_sim_script(*engine, 1.0 / 60.0, script, out, err, 120);
    return 0;
}
