/*
 * Holds the first scene until the consent question has an answer, then loads the main menu. The
 * wait relies on the time scale: the open question sets it to 0, which stops the countdown to Go,
 * and either answer sets it back to 1.
 */
#include "shell/Splasher.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/store/ProgressStore.h"
#include "shell/GameKeys.h"

CS_REGISTER(Splasher) {
    cls.field("GDPR_panel", &Splasher::GDPR_panel)
        .op("OnUserClickAccept", &Splasher::OnUserClickAccept)
        .op("OnUserClickCancel", &Splasher::OnUserClickCancel)
        .op("Go", &Splasher::Go);
}

void Splasher::on_start() {
    CheckFOrGDPR();
    // Game time stands still while the question is open, so the hand-over waits for the answer.
    invoke("Go", 2.0f);
    // Reads 0 both for an accepted consent and for one not yet given, because the default here is
    // 0.
    n = engine().store().get_int(keys::npa, 0);
    engine().log().write("Consent Value: " + std::to_string(n));
}

void Splasher::CheckFOrGDPR() {
    // The stored answers are 0 and 1, so a default of -1 tells a missing answer from an accepted
    // one.
    if (engine().store().get_int(keys::npa, -1) != -1) return;
    GDPR_panel->set_active(true);
    engine().time().time_scale = 0.0f;
}

void Splasher::OnUserClickAccept() { answer(0); }

void Splasher::OnUserClickCancel() { answer(1); }

void Splasher::answer(std::int32_t npa) {
    engine().store().set_int(keys::npa, npa);
    GDPR_panel->set_active(false);
    engine().time().time_scale = 1.0f;
}

void Splasher::Go() { engine().load_scene(scenes::main_menu_position); }
