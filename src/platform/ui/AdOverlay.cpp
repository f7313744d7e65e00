/*
 * Computes where the ads sit for a given screen size and routes presses to them, keeping no state:
 * each call asks the engine's ad services afresh what is up. The banner's rectangle is widened
 * into a strip, and the strip becomes the insets that keep canvases clear of it. Presses are
 * tested against the same rectangles, with a full-screen ad taking precedence over the banner.
 */
#include "platform/ui/AdOverlay.h"

#include <algorithm>

#include "platform/services/AdNetwork.h"
#include "platform/services/AdServices.h"

namespace cs::ad_overlay {

namespace {

float scale_of(Vec2 screen) { return canvas_scale({1280.0f, 720.0f}, screen); }

}  // namespace

// The prefix keeps the text non-empty even for an ad with an empty format, which showing() relies
// on to tell an ad from none.
std::string shown(World& engine) {
    const ShownAd* ad = engine.ads().showing();
    return ad ? "TEST AD: " + ad->format : std::string();
}

void close(World& engine) { engine.ads().close_shown(); }

ScreenRect card(Vec2 screen) {
    // The minimum is taken per axis. At 1280x720 with a scale of 1, 80% of the screen is 1024x576,
    // so the card is 900x560 and spans (190, 80) to (1090, 640).
    const Vec2 size = glm::min(screen * 0.8f, Vec2{900.0f, 560.0f} * scale_of(screen));
    return {(screen - size) * 0.5f, (screen + size) * 0.5f};
}

ScreenRect close_button(Vec2 screen) {
    const ScreenRect c = card(screen);
    const float s = scale_of(screen);
    const Vec2 size{220.0f * s, 70.0f * s};
    // With y up, the button is centred 60 scaled units above the card's lower edge: at y 140 for a
    // card starting at y 80.
    const Vec2 centre{(c.min.x + c.max.x) * 0.5f, c.min.y + 60.0f * s};
    return {centre - size * 0.5f, centre + size * 0.5f};
}

std::optional<ScreenRect> banner(World& engine, Vec2 screen) {
    const BannerAd* b = engine.ads().network().visible_banner();
    if (!b) return std::nullopt;
    const float s = scale_of(screen);
    const Vec2 size = Vec2{static_cast<float>(b->size().width), static_cast<float>(b->size().height)} * s * 1.2f;
    // Screen pixels with y up: "top" is the highest row.
    float x = (screen.x - size.x) * 0.5f;
    // x and y begin as top centre, and each case changes only the axis that differs from that.
    float y = screen.y - size.y;
    switch (b->position()) {
        case AdPosition::top: break;
        case AdPosition::bottom: y = 0.0f; break;
        case AdPosition::top_left: x = 0.0f; break;
        case AdPosition::top_right: x = screen.x - size.x; break;
        case AdPosition::bottom_left:
            x = 0.0f;
            y = 0.0f;
            break;
        case AdPosition::bottom_right:
            x = screen.x - size.x;
            y = 0.0f;
            break;
        case AdPosition::centre: y = (screen.y - size.y) * 0.5f; break;
    }
    return ScreenRect{{x, y}, {x + size.x, y + size.y}};
}

std::optional<ScreenRect> strip(World& engine, Vec2 screen) {
    const auto b = banner(engine, screen);
    // A banner in the middle of the screen has no strip to give: it floats over the game.
    if (!b || engine.ads().network().visible_banner()->position() == AdPosition::centre) return std::nullopt;
    const float margin = 6.0f * scale_of(screen);
    // Clamping to the screen makes a bottom strip start at exactly 0, which reserved() tests. At
    // scale 1 on a 720-high screen, a 320x50 top banner is drawn 384x60 from y 660, so its strip
    // runs from 654 to 720 and reserves 66 at the top.
    return ScreenRect{{0.0f, std::max(0.0f, b->min.y - margin)}, {screen.x, std::min(screen.y, b->max.y + margin)}};
}

SafeInsets reserved(World& engine, Vec2 screen) {
    SafeInsets insets;
    if (const auto s = strip(engine, screen)) {
        // The strip touches the edge its banner sits on.
        if (s->min.y <= 0.0f)
            insets.bottom = s->max.y;
        else
            insets.top = screen.y - s->min.y;
    }
    return insets;
}

bool press(World& engine, Vec2 point, Vec2 screen) {
    if (!showing(engine)) {
        const auto b = banner(engine, screen);
        if (!b || !b->contains(point)) return false;
        engine.ads().network().tap_banner();
        return true;
    }
    // The close button overlaps the card, so it must be tested first or closing would count as a
    // click on the ad. A press outside the card does nothing but is still taken, so it doesn't
    // reach the game underneath.
    if (close_button(screen).contains(point))
        close(engine);
    else if (card(screen).contains(point))
        engine.ads().click_shown();
    return true;
}

}  // namespace cs::ad_overlay
