#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

// The main menu's choice of mission kind. Each kind is a campaign (a scene list of its own); the
// menu offers those whose campaign file exists, in the order of `kinds`, one button each, with
// the running one marked (its colour, and its child "Chosen" shown where it has one). The choice
// is kept in the store, where the next start begins.
class MissionKindChoice : public cs::Component {
public:
    std::vector<std::string> kinds{"hero", "hostage", "checkpoint", "vehicle"};
    std::vector<cs::Ref<cs::SceneObject>> buttons;  // one per kind, in the same order
    float spacing = 240.0f;                         // between the centres of offered buttons
    cs::Color chosen_color{0.12f, 0.6f, 0.7f, 1.0f};
    cs::Color other_color{0.2f, 0.25f, 0.4f, 1.0f};
    cs::AudioClip Click;
    // The menu's line under the title, one per kind in the order of `kinds`: the running kind's
    // is shown on `tagline` (an empty one leaves the text as the scene has it).
    std::vector<std::string> taglines;
    cs::Ref<cs::SceneObject> tagline;

    void on_start() override;

    // UI action: plays the kind's campaign from its main menu, and keeps it for the next start.
    void Choose(const std::string& kind);

private:
    bool offered(const std::string& kind) const;
};
