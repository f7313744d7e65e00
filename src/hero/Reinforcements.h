#pragma once

#include "platform/core/Component.h"

// Brings a wave of a hero mission's soldiers in while the mission runs: `wave` (the scene keeps
// it switched off) is switched on `after` seconds of game time after this object first is, so
// the later soldiers of a mission come in at far points of the city while the player is still
// busy, instead of all standing there from the start. A paused game holds the wave back. An
// AudioSource on the same object is played as the wave comes in.
class Reinforcements : public cs::Component {
public:
    float after = 0.0f;
    cs::Ref<cs::SceneObject> wave;

    void on_start() override;
    void Arrive();
};
