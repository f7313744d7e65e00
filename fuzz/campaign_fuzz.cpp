// The campaign file (the scene list) on any bytes, then name lookups in what was read.
#include <cstddef>

#include "FuzzDir.h"
#include "platform/core/Error.h"
#include "platform/scene/Assets.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    static const std::string dir = cs::fuzz::make_scratch_assets();
    cs::fuzz::write_file(dir + "/campaigns/fuzz.json", data, size);
    cs::Assets assets(dir);
    try {
        assets.use_campaign("fuzz");
        for (const auto& [name, file] : assets.campaign().scenes) assets.campaign().find(name);
        assets.campaign().find("GamePlay");
    } catch (const cs::AssetError&) {
    }
    return 0;
}
