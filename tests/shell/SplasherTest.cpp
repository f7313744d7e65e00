/*
 * Answers the splash scene's question in one engine, then opens a second engine on the same
 * progress file and checks that the panel stays hidden. Both answers are tried, each from an empty
 * store.
 */
#include "shell/Splasher.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Button.h"

namespace {

namespace fs = std::filesystem;

// Two runs of the program on one progress file: the question of the first is not asked again.
TEST(Splasher, the_answer_of_one_run_skips_the_question_in_the_next) {
    char name[] = "/tmp/splasher-test-XXXXXX";
    // mkdtemp writes the folder's final name over the X's, so it needs a writable array and not a
    // string literal.
    ASSERT_NE(mkdtemp(name), nullptr);
    const fs::path dir = name;
    cs::EngineOptions options;
    options.store_path = (dir / "progress.db").string();

    for (const char* answer : {"Decline", "Accept"}) {
        // Without this the second answer would start with the first one already stored, and the
        // panel would not appear.
        fs::remove(dir / "progress.db");
        {
            cs::Engine first(options);
            first.load_scene_now("Splash");
            first.step(0.02);
            ASSERT_TRUE(first.find_path("Canvas/GDPR_panel")->active_in_hierarchy());
            first.find_path(std::string("Canvas/GDPR_panel/") + answer)->require_component<cs::Button>().press();
        }  // a normal exit saves the store
        cs::Engine second(options);
        // Accepting stores 0 and declining stores 1; -1 would mean that nothing was saved.
        EXPECT_EQ(second.store().get_int("npa", -1), std::string(answer) == "Accept" ? 0 : 1);
        second.load_scene_now("Splash");
        second.step(0.02);
        EXPECT_FALSE(second.find_path("Canvas/GDPR_panel")->active_in_hierarchy()) << answer;
        // With no question to wait for, game time must run at its normal rate.
        EXPECT_EQ(second.time().time_scale, 1.0f);
    }
    fs::remove_all(dir);
}

}  // namespace
