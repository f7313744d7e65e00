#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/ui/Text.h"

// The hostage mission's result screen "GameOver": shows what "Condition" holds (1 won, 2 lost)
// and leads on to the next mission's briefing, a retry or the main menu. A scene change shows
// the loading overlay at once and loads a second later, as the other screens' buttons do.
class MissionResult : public cs::Component {
public:
    cs::Ref<cs::SceneObject> wonPanel;
    cs::Ref<cs::SceneObject> lostPanel;
    cs::Ref<cs::SceneObject> nextButton;     // shown only after a win with a mission after it
    cs::Ref<cs::SceneObject> completePanel;  // after a win of the last mission
    cs::Ref<cs::Text> missionText;           // "MISSION n"
    cs::Ref<cs::SceneObject> loading;
    cs::AudioClip Click;

    void on_start() override;

    // UI actions.
    void Next();
    void Retry();
    void Menu();

    // Target of the delayed scene change.
    void LoadChosen();

private:
    void leave_for(const char* scene);
    std::string chosen_;
};
