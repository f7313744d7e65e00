/*
 * Runs the whole engine on a throwaway asset folder to check how the main menu lets the player
 * pick a campaign. Kinds builds that folder, and each call to its start() opens a fresh engine on
 * the same folder and the same progress file, so two calls in a row act as two runs of the game.
 * The tests press the menu's cards by path, step the engine so that the switch takes place, and
 * then read the campaign, the scene and the stored choice. The last cases cover names and campaign
 * files that must be refused.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/Assets.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace {

namespace fs = std::filesystem;

// The game's assets with a campaigns folder of the test's own: the real files linked in, and
// a campaign file for each kind the test names (the hero's scene list under that name).
struct Kinds {
    fs::path dir;
    fs::path store;

    explicit Kinds(std::initializer_list<const char*> campaigns) {
        // Together with the process id, the counter gives each Kinds in this process, and each
        // test process running beside it, a folder of its own.
        static int made = 0;
        dir = fs::temp_directory_path() /
              ("citystrike_kinds_" + std::to_string(::getpid()) + "_" + std::to_string(made++));
        // A folder left by an earlier process with the same id has to go first, because creating a
        // link over an existing one throws.
        fs::remove_all(dir);
        fs::create_directories(dir / "campaigns");
        const fs::path real = CITYSTRIKE_ASSET_DIR;
        // These are links, while campaigns is a real folder, so a test can add or leave out
        // campaign files without touching the game's own assets.
        for (const char* sub : {"scenes", "templates", "controllers", "resources", "settings"})
            fs::create_directory_symlink(real / sub, dir / sub);
        for (const char* name : campaigns)
            fs::copy_file(real / "campaigns/hero.json", dir / "campaigns" / (std::string(name) + ".json"));
        // The progress file lives in the folder, so it lasts from one start() to the next and goes
        // away with the Kinds.
        store = dir / "progress.db";
    }
    // remove_all deletes a symbolic link itself and does not follow it, so the real asset folders
    // survive. An engine started from this Kinds should be gone by then, which holds when it is
    // declared after it.
    ~Kinds() { fs::remove_all(dir); }

    // With no campaign given, the choice falls to the one kept in the progress file. The single
    // step lets the menu's components start, so the cards are already laid out and coloured when
    // the caller looks at them.
    std::unique_ptr<cs::Engine> start(const std::string& campaign = {}) const {
        cs::EngineOptions options;
        options.asset_dir = dir.string();
        options.store_path = store.string();
        options.campaign = campaign;
        auto engine = std::make_unique<cs::Engine>(options);
        engine->load_scene_now("MainManu");
        engine->step(1.0 / 60.0);
        return engine;
    }
};

// The path must exist, as the result is dereferenced unchecked. Hidden cards are found too, which
// the checks on kinds that are not offered depend on.
cs::SceneObject& button(cs::Engine& engine, const char* name) {
    return *engine.find_path(std::string("Canvas/MissionKinds/") + name);
}

TEST(MissionKindChoice, the_menu_offers_the_kinds_whose_campaign_exists_in_order_and_marks_the_running_one) {
    Kinds kinds{"hero", "checkpoint", "vehicle"};
    auto engine = kinds.start("vehicle");
    struct Row {
        const char* button;
        bool shown;
        float x;
    };
    // The cards shown close up around the centre: three of them stand 236 apart at -236, 0 and
    // 236, and the absent Hostage leaves no gap. Its x of 0 is only a filler, since the offset is
    // compared just for cards that are shown.
    for (const Row& row : {Row{"Hero", true, -236.0f}, Row{"Hostage", false, 0.0f}, Row{"Checkpoint", true, 0.0f},
                           Row{"Vehicle", true, 236.0f}}) {
        SCOPED_TRACE(row.button);
        cs::SceneObject& b = button(*engine, row.button);
        EXPECT_EQ(b.active_in_hierarchy(), row.shown);
        if (row.shown) {
            EXPECT_FLOAT_EQ(b.require_component<cs::UiRect>().offset.x, row.x);
        }
    }
    const auto color = [&](const char* name) { return button(*engine, name).require_component<cs::Image>().color; };
    EXPECT_EQ(color("Vehicle"), (cs::Color{0.12f, 0.6f, 0.7f, 1.0f}));
    EXPECT_EQ(color("Hero"), (cs::Color{0.2f, 0.25f, 0.4f, 1.0f}));
    // The mark by shape: only the running kind's card shows it.
    const auto chosen = [&](const char* name) { return button(*engine, name).find_child("Chosen")->active_self(); };
    EXPECT_TRUE(chosen("Vehicle"));
    EXPECT_FALSE(chosen("Hero"));
    EXPECT_FALSE(chosen("Checkpoint"));
}

TEST(MissionKindChoice, a_choice_switches_to_that_menu_at_once_and_the_next_start_begins_there) {
    Kinds kinds{"hero", "vehicle"};
    {
        // The inner scope ends this engine before the next one opens the same progress file.
        auto engine = kinds.start();
        EXPECT_EQ(engine->assets().campaign().name, "hero");
        button(*engine, "Vehicle").require_component<cs::Button>().press();
        // The press only asks for the switch; this step carries it out, and the new menu's own
        // start comes one step later.
        engine->step(1.0 / 60.0);
        EXPECT_EQ(engine->assets().campaign().name, "vehicle");
        EXPECT_EQ(engine->scene_name(), "MainManu");
        EXPECT_EQ(engine->store().get_string("campaign"), "vehicle");
        // The new menu marks its own kind once it starts.
        engine->step(1.0 / 60.0);
        EXPECT_EQ(button(*engine, "Vehicle").require_component<cs::Image>().color,
                  (cs::Color{0.12f, 0.6f, 0.7f, 1.0f}));
    }
    // No campaign is named here, so the result can come only from the choice kept by the engine
    // above.
    EXPECT_EQ(kinds.start()->assets().campaign().name, "vehicle");
    // A campaign named at the start wins over the kept one, and keeps it.
    auto named = kinds.start("hero");
    EXPECT_EQ(named->assets().campaign().name, "hero");
    // Naming a campaign at the start picks it for that run alone and does not write it to the
    // store.
    EXPECT_EQ(named->store().get_string("campaign"), "vehicle");
    // Choosing the running kind keeps it without a reload.
    button(*named, "Hero").require_component<cs::Button>().press();
    named->step(1.0 / 60.0);
    EXPECT_EQ(named->store().get_string("campaign"), "hero");
    // After a full step nothing is waiting to load, so the store was updated without the menu
    // being loaded again.
    EXPECT_FALSE(named->load_pending());
}

TEST(MissionKindChoice, a_kept_kind_that_is_no_campaign_here_starts_the_hero_missions) {
    Kinds kinds{"hero"};
    // The first value is a proper name with no file behind it. The second would lead to a real
    // file once the folder and .json were added, so looking for the file alone would accept it;
    // the rule for names has to turn it down.
    for (const char* kept : {"vehicle", "../campaigns/hero", "hero.json", ""}) {
        SCOPED_TRACE(kept);
        {
            // The store is closed at the end of this scope, before the engine opens the same file.
            cs::ProgressStore store(kinds.store.string());
            store.set_string("campaign", kept);
        }
        auto engine = kinds.start();
        EXPECT_EQ(engine->assets().campaign().name, "hero");
        EXPECT_EQ(button(*engine, "Vehicle").active_in_hierarchy(), false);
    }
}

TEST(MissionKindChoice, a_switch_to_a_campaign_that_cannot_start_keeps_the_running_one) {
    Kinds kinds{"hero"};
    // The file parses, but its scene list has only position 0, and the menu is expected at
    // position 1. The temporary stream closes at the end of the statement, so the text is on disk
    // before the engine starts.
    std::ofstream(kinds.dir / "campaigns/vehicle.json")
        << R"({"scenes": [{"name": "Splash", "file": "shell/Splash"}]})";
    auto engine = kinds.start();
    std::vector<std::string> lines;
    engine->log().add_listener([&](const std::string& line) { lines.push_back(line); });
    engine->switch_campaign("vehicle");
    engine->step(1.0 / 60.0);
    EXPECT_EQ(engine->assets().campaign().name, "hero");
    EXPECT_EQ(engine->scene_name(), "MainManu");
    // This one is an ASSERT because back() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(),
              "cannot switch to campaign \"vehicle\": campaigns/vehicle.json: has no main menu (position 1)");
}

TEST(MissionKindChoice, campaign_names_are_plain_words) {
    // Letters, digits, a dash and an underscore pass. The refused names below show that dots,
    // slashes, spaces and an empty name do not.
    for (const char* name : {"hero", "hostage", "check-point_2"})
        EXPECT_TRUE(cs::Assets::is_campaign_name(name)) << name;
    for (const char* name : {"", "../hero", "a/b", "hero.json", "with space"})
        EXPECT_FALSE(cs::Assets::is_campaign_name(name)) << name;
}

}  // namespace
