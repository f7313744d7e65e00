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

    // UI action.
    void OkBtn();

    // Target of the delayed scene change.
    void toGameplay();

private:
    void playClickSound();
};
