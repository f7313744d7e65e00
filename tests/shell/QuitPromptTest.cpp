/*
 * Checks the quit question against an engine that may close its window and one that may not. Menu
 * wires a prompt to a button and a panel, and the tests call the prompt's methods directly and
 * read what is shown and whether a quit was requested.
 */
#include "shell/QuitPrompt.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace {

// The menu's QUIT button and the question it opens, in a window that may close and one (a page,
// a phone, the sim) that may not.
struct Menu {
    // The engine comes first because members are initialised in this order and the references
    // below point at objects it owns.
    cs::Engine engine;
    cs::SceneObject& button;
    cs::SceneObject& panel;
    QuitPrompt& prompt;

    explicit Menu(bool can_quit)
        : engine([&] {
              cs::EngineOptions o;
              o.can_quit = can_quit;
              return o;
          }()),
          button(engine.create_object("QuitMenu")),
          panel(engine.create_object("QuitPanel")),
          prompt(engine.create_object("ManuManager").add_component<QuitPrompt>()) {
        prompt.panel = panel.ref();
        prompt.quit_button = button.ref();
        // The references must be set before this first step, in which the prompt starts and hides
        // what should not show.
        engine.step(1.0 / 60.0);
    }
};

TEST(QuitPrompt, a_window_asks_then_quits_or_goes_back) {
    Menu m(true);
    EXPECT_TRUE(m.button.active_self());
    EXPECT_FALSE(m.panel.active_self());
    m.prompt.Ask();
    EXPECT_TRUE(m.panel.active_self());
    m.prompt.Cancel();
    EXPECT_FALSE(m.panel.active_self());
    EXPECT_FALSE(m.engine.quit_requested());
    m.prompt.Ask();
    m.prompt.Quit();
    EXPECT_TRUE(m.engine.quit_requested());
}

TEST(QuitPrompt, where_the_game_cannot_close_its_window_there_is_no_quit) {
    Menu m(false);
    EXPECT_FALSE(m.button.active_self());
    // Calling Ask and Quit directly shows that they refuse by themselves, and do not rely on the
    // button being hidden.
    m.prompt.Ask();
    EXPECT_FALSE(m.panel.active_self());
    m.prompt.Quit();
    EXPECT_FALSE(m.engine.quit_requested());
}

}  // namespace
