#pragma once

#include "platform/core/Component.h"

// The main menu's way out of the game where a window can be closed (the desktop): `quit_button`
// shows only there and opens `panel`, which asks whether to quit; its QUIT ends the game, its
// BACK (or Esc) closes the question. In a page or on a phone the button stays hidden.
class QuitPrompt : public cs::Component {
public:
    cs::Ref<cs::SceneObject> panel;
    cs::Ref<cs::SceneObject> quit_button;

    void on_start() override;

    void Ask();
    void Quit();
    void Cancel();
};
