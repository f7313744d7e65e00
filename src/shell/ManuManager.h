#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

// The main menu "MainManu": asks for the banner, leads to the level selection and opens the
// store and privacy pages.
class ManuManager : public cs::Component {
public:
    cs::AudioClip Click;
    cs::Ref<cs::SceneObject> loading;

    void on_start() override;

    // UI actions.
    void Play();
    void Rate();
    void MoreGame();
    void MoreeGame();
    void Privacy();

    // Target of the delayed scene change.
    void loadscene();

private:
    void playClickSound();
};
