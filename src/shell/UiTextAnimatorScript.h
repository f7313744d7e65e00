#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

// Typewriter text: the UI text on this object starts empty and gets its scene text back one
// 16-bit unit every 0.125 s of game time, from the moment the object is first switched on.
class UiTextAnimatorScript : public cs::Component {
public:
    void on_create() override;

private:
    cs::Routine PlayText();

    cs::Ref<cs::Text> txt;
    std::string story;  // the full text to reveal
};
