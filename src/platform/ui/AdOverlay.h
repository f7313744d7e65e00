#pragma once

#include <optional>
#include <string>

#include "platform/ui/UiLayout.h"

namespace cs {

class World;

// Where the simulated ad services' ads sit on the screen, and what a press on them does: the
// banner in a strip of the screen of its own, a full-screen ad as a card over the game with a
// close button (a tap elsewhere on the card clicks the ad). While a full-screen ad is up it takes
// every press. Screen pixels, y up. The front-end draws them; pointers reach them through here.
namespace ad_overlay {

// The title of the full-screen ad up now, or empty when none is.
std::string shown(World& engine);
inline bool showing(World& engine) { return !shown(engine).empty(); }
void close(World& engine);

ScreenRect card(Vec2 screen);
ScreenRect close_button(Vec2 screen);
std::optional<ScreenRect> banner(World& engine, Vec2 screen);
// The full-width strip the banner sits in; none for a banner floating mid-screen.
std::optional<ScreenRect> strip(World& engine, Vec2 screen);
// The strip as insets, so the game's canvases lay themselves out beside the banner.
SafeInsets reserved(World& engine, Vec2 screen);

// A press at `point`; true when an ad took it.
bool press(World& engine, Vec2 point, Vec2 screen);

}  // namespace ad_overlay

}  // namespace cs
