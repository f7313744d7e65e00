/*
 * Loads small scenes from a temporary asset folder through a real Engine to check how a clip name
 * becomes a sound file. The fixture writes the folder, each test writes a scene naming one clip
 * and loads it, and the results are read back from the source's clip and the engine's mixer. A bad
 * name in a scene must fail the load, while a bad name given at play time must throw from the
 * call.
 */
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/Assets.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

// An asset folder of one campaign with one scene, whose audio source names `clip`.
class AudioClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the X's in place, so the name has to be a writable array.
        char name[] = "/tmp/audio-clip-test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
        for (const char* sub : {"campaigns", "scenes", "resources/sounds/ui"}) fs::create_directories(dir_ / sub);
        std::ofstream(dir_ / "campaigns/test.json") << R"({"scenes": [{"name": "Room", "file": "room"}]})";
        std::ofstream(dir_ / "resources/sounds/ui/tick.wav") << "RIFF";
        std::ofstream(dir_ / "resources/sounds/hum.ogg") << "OggS";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Rewrites room.json on every call, so only the latest clip name is on disk. The temporary
    // stream closes at the end of its statement, before the engine is built. The name goes into
    // the JSON unescaped, so it must hold no quotes or backslashes.
    std::unique_ptr<Engine> engine_with_clip(const std::string& clip) {
        std::ofstream(dir_ / "scenes/room.json")
            << R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", "clip": ")" << clip
            << R"("}]}]})";
        EngineOptions options;
        options.asset_dir = dir_.string();
        options.campaign = "test";
        return std::make_unique<Engine>(options);
    }

    fs::path dir_;
};

TEST_F(AudioClipTest, a_named_clip_is_found_by_name_and_played) {
    for (const auto& [name, file] :
         {std::pair{"ui/tick", "resources/sounds/ui/tick.wav"}, std::pair{"hum", "resources/sounds/hum.ogg"}}) {
        auto engine = engine_with_clip(name);
        engine->load_scene_now("Room");
        auto& source = engine->find("Speaker")->require_component<AudioSource>();
        EXPECT_EQ(source.clip.path(), (dir_ / file).string());
        source.play_one_shot(source.clip);
        source.play_one_shot(std::string(name));
        // One play through the clip and one through its name count under the same name, hence 2.
        EXPECT_EQ(engine->audio().play_count(name), 2u);
        ASSERT_NE(engine->audio().last_played(), nullptr);
        EXPECT_EQ(engine->audio().last_played()->file, (dir_ / file).string());
    }
}

TEST_F(AudioClipTest, a_scene_naming_a_missing_or_outside_sound_does_not_load) {
    for (const char* bad : {"nope", "../campaigns/test", "/etc/passwd", "ui/../../x"}) {
        auto engine = engine_with_clip(bad);
        try {
            engine->load_scene_now("Room");
            ADD_FAILURE() << bad << " loaded";
        } catch (const AssetError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("room.json"), std::string::npos) << what;
            // The error has to lead to the exact field, by scene file and by the path inside its
            // JSON.
            EXPECT_NE(what.find("/objects/0/components/0/clip"), std::string::npos) << what;
        }
        EXPECT_TRUE(engine->scene_name().empty());
    }
}

TEST_F(AudioClipTest, playing_an_unknown_name_stops_the_step) {
    auto engine = engine_with_clip("hum");
    engine->load_scene_now("Room");
    auto& source = engine->find("Speaker")->require_component<AudioSource>();
    EXPECT_THROW(source.play_one_shot(std::string("missing")), PlatformError);
    // An empty clip is passed over without a throw, and neither call may count as a play.
    source.play_one_shot(AudioClip{});
    EXPECT_EQ(engine->audio().play_count(), 0u);
}

}  // namespace
}  // namespace cs
