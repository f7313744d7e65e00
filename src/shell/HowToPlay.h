#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

// Teaches a mission kind: until the player has won one of its missions (kept in the store under
// "HowToPlay", which each campaign keeps for itself), every mission start shows `card`, whose
// `body` says how to play with the controls of the device in use (`touch` while the screen is
// touched, `keys` otherwise) and then `goal`, what wins. The card does not stop play; its own
// button hides it (`Hide`), and a "HOW TO PLAY" button on the pause panel shows it again
// (`Show`). Shown at the start, it steps aside whenever a panel owns the input (a pause, any
// result, an ad) or the game freezes.
// The first time one of `win_panels` shows, the kind counts as learnt. A scene with
// only `win_panels` (a result screen) marks it without a card.
class HowToPlay : public cs::Component {
public:
    cs::Ref<cs::SceneObject> card;
    cs::Ref<cs::Text> body;
    std::string keys;
    std::string touch;
    std::string goal;
    std::vector<cs::Ref<cs::SceneObject>> win_panels;

    void on_start() override;
    void on_frame() override;

    void Show();
    void Hide();

private:
    void write_body();
    void show(bool over_a_panel);
    int shown_for_ = -1;         // which text the body holds: 0 keys, 1 touch, -1 none yet
    bool over_a_panel_ = false;  // opened by the pause panel's HOW TO PLAY, over that panel
};
