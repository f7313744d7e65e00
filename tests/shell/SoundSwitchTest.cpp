/*
 * Presses the menu's sound switch and follows the answer through the stored keys, the mixer's
 * volume and the label, including a reload of the menu in between.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

std::string label(cs::Engine& engine) {
    return engine.find_path("Canvas/SoundSwitch/Label")->require_component<cs::Text>().text;
}

TEST(SoundSwitch, writes_both_sound_keys_and_sets_the_global_volume) {
    cs::Engine engine;
    engine.load_scene_now("MainManu");
    engine.step(1.0 / 60.0);
    EXPECT_EQ(label(engine), "SOUND ON") << "no key yet: sound on";
    EXPECT_FLOAT_EQ(engine.audio().volume, 1.0f);
    auto& button = engine.find_path("Canvas/SoundSwitch")->require_component<cs::Button>();

    button.press();
    // The keys count the other way round from their names: 1 means sound off and 0 means sound on.
    // The default of -1 tells a key that was never written from either answer.
    EXPECT_EQ(engine.store().get_int("soundOn", -1), 1);
    EXPECT_EQ(engine.store().get_int("Sound", -1), 1);
    EXPECT_FLOAT_EQ(engine.audio().volume, 0.0f);
    EXPECT_EQ(label(engine), "SOUND OFF");

    engine.load_scene_now("MainManu");  // the menu honours the stored answer when it starts
    // The volume is turned up by hand so that the 0 after the step can come only from the menu
    // reading the store.
    engine.audio().volume = 1.0f;
    engine.step(1.0 / 60.0);
    EXPECT_FLOAT_EQ(engine.audio().volume, 0.0f);
    EXPECT_EQ(label(engine), "SOUND OFF");

    engine.audio().paused = true;  // as a hostage mission left with sound off leaves it
    // The reload built the scene anew, so the button is looked up again and the earlier reference
    // is not used.
    engine.find_path("Canvas/SoundSwitch")->require_component<cs::Button>().press();
    EXPECT_EQ(engine.store().get_int("soundOn", -1), 0);
    EXPECT_EQ(engine.store().get_int("Sound", -1), 0);
    EXPECT_FLOAT_EQ(engine.audio().volume, 1.0f);
    EXPECT_FALSE(engine.audio().paused);
    EXPECT_EQ(label(engine), "SOUND ON");
}

}  // namespace
