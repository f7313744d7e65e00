#pragma once

#include <string>

#include "platform/ui/UiLayout.h"

namespace cs {
class Engine;
}

namespace cs::desktop {

class UiRenderer;

// The ad the simulated ad services show, as the player sees it: a full-screen card over the
// game with a close button. While it is up it takes every pointer press.
class TestAdOverlay {
public:
    // Whether the ad services have an ad up now.
    bool showing(const Engine& engine) const;
    void draw(const Engine& engine, UiRenderer& ui, int width, int height);
    // A press at `point` (screen pixels, y up) while the ad is up; true when the overlay took it.
    bool press(Engine& engine, Vec2 point, int width, int height);

private:
    static ScreenRect card(int width, int height);
    static ScreenRect close_button(int width, int height);

    const std::string title_ = "TEST AD";
    const std::string body_ = "An ad would play here.";
    const std::string close_ = "CLOSE  X";
};

// Where the front-end meets the ad services: the title of the ad they show now (empty when
// none), and the call that closes it. The simulated ad services are not part of this build
// yet, so no ad ever shows; these two functions are the whole connection to make.
std::string shown_test_ad(const Engine& engine);
void close_test_ad(Engine& engine);

}  // namespace cs::desktop
