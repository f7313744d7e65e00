#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

// The briefing "Loading": switches on the description panel of the stored mission and loads
// the mission when the player has read enough.
class LoadingManagerScript : public cs::Component {
public:
    cs::AudioClip Click;
    cs::Ref<cs::SceneObject> Loading;
    std::vector<cs::Ref<cs::SceneObject>> description;  // one panel per mission number

    void on_start() override;

    // UI actions. Back leaves the briefing for the level selection, as the phone's back does.
    void OkBtn();
    void Back();

    // Targets of the delayed scene changes.
    void toGameplay();
    void toLevelSelection();

private:
    void playClickSound();
};
