/*
 * Loads the real shell scenes by name and checks what the player meets there: whether the screen
 * stays awake, which missions can be pressed, and how a briefing copes with a mission number it
 * has no panel for. Each scene gets a fresh engine and at least one step, because its scripts act
 * only once they have started.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Button.h"

namespace {

// The real shell scenes, started and run for one frame.
struct Screen {
    cs::Engine engine;
    explicit Screen(const char* scene) {
        engine.load_scene_now(scene);
        engine.step(1.0 / 60.0);
    }
    bool pressable(const std::string& path) {
        return engine.find_path(path)->require_component<cs::Button>().pressable();
    }
};

TEST(ShellScreens, menu_and_briefing_keep_the_screen_awake) {
    for (const char* scene : {"MainManu", "Loading"}) {
        Screen screen(scene);
        EXPECT_TRUE(screen.engine.input().keep_screen_awake) << scene;
    }
    Screen splash("Splash");
    EXPECT_FALSE(splash.engine.input().keep_screen_awake);
}

TEST(ShellScreens, locked_mission_buttons_cannot_be_pressed) {
    Screen screen("LevelSelection");
    EXPECT_TRUE(screen.pressable("Canvas/Missions/Mission0"));
    // Nothing is stored as won in a fresh engine, so of the missions 0 to 14 only the first is
    // open.
    for (int n = 1; n < 15; ++n) EXPECT_FALSE(screen.pressable("Canvas/Missions/Mission" + std::to_string(n))) << n;
}

TEST(ShellScreens, a_briefing_for_a_mission_out_of_range_shows_no_panel_but_still_goes_on) {
    cs::Engine engine;
    // Missions run from 0 to 14, so 15 is the first number out of range. It is stored before the
    // load, for the briefing to read as it starts.
    engine.store().set_int("level", 15);
    engine.load_scene_now("Loading");
    engine.step(0.02);
    for (int n = 0; n < 15; ++n)
        EXPECT_FALSE(engine.find_path("Canvas/Briefing/Description" + std::to_string(n))->active_in_hierarchy()) << n;
    EXPECT_FALSE(engine.find_path("Canvas/Loading")->active_in_hierarchy());
    engine.find_path("Canvas/OK")->require_component<cs::Button>().press();
    // The scene change may take some frames, so this waits up to 60 steps of 0.02 s, 1.2 s in all,
    // and stops as soon as it happens.
    for (int i = 0; i < 60 && engine.scene_name() == "Loading"; ++i) engine.step(0.02);
    EXPECT_EQ(engine.scene_name(), "GamePlay");
}

}  // namespace
