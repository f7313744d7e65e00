#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

// The level selection "LevelSelection": stores the chosen mission and starts it, or goes back
// to the main menu. The buttons' locks are their own (`Level`).
class LevelManager : public cs::Component {
public:
    cs::AudioClip Click;
    cs::Ref<cs::SceneObject> loading;

    // UI actions.
    void LevelToLoad(int Lvl);
    void back();

    // Targets of the delayed scene changes.
    void Loading();
    void loadmenuscene();

private:
    void playClickSound();
};
