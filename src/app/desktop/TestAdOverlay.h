#pragma once

#include <optional>
#include <string>

#include "platform/ui/UiLayout.h"

namespace cs {
class Engine;
}

namespace cs::desktop {

class UiRenderer;

// The ads the simulated ad services show, as the player sees them: the banner in a strip of the
// screen of its own at its position, and a full-screen ad as a card over the game with a close button; a tap
// elsewhere on the card clicks the ad. While a full-screen ad is up it takes every press.
class TestAdOverlay {
public:
    // Whether the ad services have an ad up now.
    bool showing(Engine& engine) const;
    void draw(Engine& engine, UiRenderer& ui, int width, int height);
    // A press at `point` (screen pixels, y up) while the ad is up; true when the overlay took it.
    bool press(Engine& engine, Vec2 point, int width, int height);
    // Keeps the banner's strip of the screen clear of the UI: the game's canvases lay themselves
    // out above (or below) it instead of under the ad.
    void reserve_strip(Engine& engine, UiWalker& walker, int width, int height) const;

private:
    static ScreenRect card(int width, int height);
    static std::optional<ScreenRect> banner(Engine& engine, int width, int height);
    // The full-width strip the banner sits in.
    static std::optional<ScreenRect> strip(Engine& engine, int width, int height);
    static ScreenRect close_button(int width, int height);

    std::string title_;
    const std::string body_ = "An ad would play here.";
    const std::string close_ = "CLOSE  X";
    const std::string banner_text_ = "TEST BANNER AD";
};

// Where the front-end meets the ad services: the title of the ad they show now (empty when
// none), and the call that closes it.
std::string shown_test_ad(Engine& engine);
void close_test_ad(Engine& engine);

}  // namespace cs::desktop
