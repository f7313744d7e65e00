#pragma once

#include <cstdint>

#include "platform/core/Component.h"

// The first scene: asks once whether ads may be personalised, stores the answer and hands over
// to the main menu 2 s after it starts, the time the question stays open not counted.
class Splasher : public cs::Component {
public:
    cs::Ref<cs::SceneObject> GDPR_panel;

    void on_start() override;

    // UI actions of the consent panel.
    void OnUserClickAccept();
    void OnUserClickCancel();

    // Target of the delayed hand-over.
    void Go();

private:
    void CheckFOrGDPR();
    void answer(std::int32_t npa);

    std::int32_t n = 0;  // the stored answer as read at start, for the log
};
