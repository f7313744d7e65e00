#include "shell/HowToPlay.h"

#include "platform/core/Input.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/store/ProgressStore.h"
#include "shell/GameKeys.h"

CS_REGISTER(HowToPlay) {
    cls.field("card", &HowToPlay::card)
        .field("body", &HowToPlay::body)
        .field("keys", &HowToPlay::keys)
        .field("touch", &HowToPlay::touch)
        .field("goal", &HowToPlay::goal)
        .field("win_panels", &HowToPlay::win_panels)
        .op("Show", &HowToPlay::Show)
        .op("Hide", &HowToPlay::Hide);
}

void HowToPlay::on_start() {
    if (card && engine().store().get_int(keys::how_to_play) == 0) show(false);
}

void HowToPlay::on_frame() {
    if (card && card->active_self()) {
        // A panel that owns the input (a pause, a result of any kind, an ad) or a freeze puts the
        // card shown at the start aside, so that it covers none of the panel's buttons; one the
        // pause panel's HOW TO PLAY opened over its panel stays.
        const bool panel_up = engine().input().blocked() || engine().time().time_scale == 0.0f;
        if (panel_up && !over_a_panel_)
            Hide();
        else
            write_body();
    }
    if (engine().store().get_int(keys::how_to_play) != 0) return;
    for (const auto& panel : win_panels)
        if (panel && panel->active_in_hierarchy()) {
            engine().store().set_int(keys::how_to_play, 1);
            return;
        }
}

// The operation is the pause panel's HOW TO PLAY: the card then stands over that panel.
void HowToPlay::Show() { show(true); }

void HowToPlay::show(bool over_a_panel) {
    if (!card) return;
    card->set_active(true);
    over_a_panel_ = over_a_panel;
    shown_for_ = -1;
    write_body();
}

void HowToPlay::Hide() {
    if (card) card->set_active(false);
}

// The device can change under the card (a finger on a laptop's screen): the text follows it.
void HowToPlay::write_body() {
    const int now = engine().input().touch_screen ? 1 : 0;
    if (now == shown_for_ || !body) return;
    shown_for_ = now;
    body->text = (now ? touch : keys) + "\n" + goal;
}
