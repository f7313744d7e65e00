// The scene and template reader and builder on any bytes: a scene file and a template file
// at once, among the real templates. Refusals (AssetError) are fine; a crash is not.
#include <cstddef>
#include <memory>

#include "FuzzDir.h"
#include "platform/core/Engine.h"
#include "platform/core/Error.h"
#include "platform/scene/Assets.h"
#include "platform/scene/SceneBuilder.h"

namespace {

struct World {
    std::string dir = cs::fuzz::make_scratch_assets();
    std::unique_ptr<cs::Engine> engine = [this] {
        cs::EngineOptions options;
        options.asset_dir = dir;
        return std::make_unique<cs::Engine>(options);
    }();
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    static World world;
    cs::fuzz::write_file(world.dir + "/scenes/fuzz.json", data, size);
    cs::fuzz::write_file(world.dir + "/templates/fuzz.json", data, size);
    cs::Assets assets(world.dir);  // a fresh one: no file is cached from the last input
    try {
        cs::SceneBuilder(*world.engine, assets).build(*assets.scene_file("fuzz"));
    } catch (const cs::AssetError&) {
    }
    try {
        cs::SceneBuilder(*world.engine, assets).build(assets.template_named("fuzz").spec());
    } catch (const cs::AssetError&) {
    }
    return 0;
}
