#include "shell/HowToPlay.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/store/ProgressStore.h"
#include "shell/GameKeys.h"

CS_REGISTER(HowToPlay) {
    cls.field("card", &HowToPlay::card)
        .field("body", &HowToPlay::body)
        .field("keys", &HowToPlay::keys)
        .field("touch", &HowToPlay::touch)
        .field("goal", &HowToPlay::goal)
        .field("win_panels", &HowToPlay::win_panels)
        .field("end_panels", &HowToPlay::end_panels)
        .op("Show", &HowToPlay::Show)
        .op("Hide", &HowToPlay::Hide);
}

void HowToPlay::on_start() {
    if (card && engine().store().get_int(keys::how_to_play) == 0) Show();
}

void HowToPlay::on_frame() {
    if (card && card->active_self()) {
        // A freeze (a pause, the end of the mission) puts its panel up: the card shown at the
        // start steps aside for it; one the pause panel's HOW TO PLAY opened stays.
        // A result panel of a kind that does not freeze takes the card down too: it would
        // cover the panel's buttons.
        if ((engine().time().time_scale == 0.0f && !shown_frozen_) || a_result_shows()) Hide();
        else write_body();
    }
    if (engine().store().get_int(keys::how_to_play) != 0) return;
    for (const auto& panel : win_panels)
        if (panel && panel->active_in_hierarchy()) {
            engine().store().set_int(keys::how_to_play, 1);
            return;
        }
}

void HowToPlay::Show() {
    if (!card) return;
    card->set_active(true);
    shown_frozen_ = engine().time().time_scale == 0.0f;
    shown_for_ = -1;
    write_body();
}

void HowToPlay::Hide() {
    if (card) card->set_active(false);
}

bool HowToPlay::a_result_shows() const {
    for (const auto* panels : {&win_panels, &end_panels})
        for (const auto& panel : *panels)
            if (panel && panel->active_in_hierarchy()) return true;
    return false;
}

// The device can change under the card (a finger on a laptop's screen): the text follows it.
void HowToPlay::write_body() {
    const int now = engine().input().touch_screen ? 1 : 0;
    if (now == shown_for_ || !body) return;
    shown_for_ = now;
    body->text = (now ? touch : keys) + "\n" + goal;
}
