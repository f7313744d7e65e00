/*
 * Shows the quit button only where the engine says the game can quit, and puts a question panel
 * between that button and the actual request.
 */
#include "shell/QuitPrompt.h"

#include "platform/core/Log.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

CS_REGISTER(QuitPrompt) {
    cls.field("panel", &QuitPrompt::panel)
        .field("quit_button", &QuitPrompt::quit_button)
        .op("Ask", &QuitPrompt::Ask)
        .op("Quit", &QuitPrompt::Quit)
        .op("Cancel", &QuitPrompt::Cancel);
}

void QuitPrompt::on_start() {
    if (quit_button) quit_button->set_active(engine().can_quit());
    if (panel) panel->set_active(false);
}

void QuitPrompt::Ask() {
    // Asks the engine again, so the panel stays closed where quitting is impossible even if
    // something other than the button calls this.
    if (engine().can_quit()) panel->set_active(true);
}

void QuitPrompt::Quit() {
    engine().log().write("quit: asked by the player");
    engine().request_quit();
}

void QuitPrompt::Cancel() { panel->set_active(false); }
