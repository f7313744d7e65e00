#pragma once

#include <string>

#include "platform/ui/AdOverlay.h"

namespace cs {
class World;
}

namespace cs::desktop {

class UiRenderer;

// Draws the simulated ad services' ads where platform/ui/AdOverlay places them; presses reach
// them through the pointer routing, as they do in the sim.
class TestAdOverlay {
public:
    void draw(World& engine, UiRenderer& ui, int width, int height);

private:
    std::string title_;
    const std::string body_ = "An ad would play here.";
    const std::string close_ = "CLOSE  X";
    const std::string banner_text_ = "TEST BANNER AD";
};

}  // namespace cs::desktop
