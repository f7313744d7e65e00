/*
 * Lays out, draws and hit-tests the simulated ads in screen pixels with y up. `draw` and `press`
 * take their rectangles from the same helpers, `card`, `close_button` and `banner`, so what is
 * pressed matches what is seen. The ad state stays with the engine's ad services and is asked for
 * anew on each call. `reserve_strip` passes the banner's band to the UI walker as insets, so it
 * has to run before the walk that should respect them.
 */
#include "app/desktop/TestAdOverlay.h"

#include <algorithm>
#include <optional>

#include "app/desktop/UiRenderer.h"
#include "platform/core/Engine.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AdServices.h"

namespace cs::desktop {

std::string shown_test_ad(Engine& engine) {
    const ShownAd* ad = engine.ads().showing();
    return ad ? "TEST AD: " + ad->format : std::string();
}

void close_test_ad(Engine& engine) { engine.ads().close_shown(); }

bool TestAdOverlay::showing(Engine& engine) const { return !shown_test_ad(engine).empty(); }

ScreenRect TestAdOverlay::card(int width, int height) {
    const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    // Limits the scaled card to 80% of the screen in both directions. On a 1280 by 720 window that
    // cap is 1024 by 576, so at a scale of 1 the card keeps its 900 by 560.
    const Vec2 size = glm::min(screen * 0.8f, Vec2{900.0f, 560.0f} * canvas_scale({1280.0f, 720.0f}, screen));
    return {(screen - size) * 0.5f, (screen + size) * 0.5f};
}

ScreenRect TestAdOverlay::close_button(int width, int height) {
    const ScreenRect c = card(width, height);
    const float s = canvas_scale({1280.0f, 720.0f}, {static_cast<float>(width), static_cast<float>(height)});
    const Vec2 size{220.0f * s, 70.0f * s};
    // Measured from the card's lower edge in scaled units, the button covers 25 to 95, below the
    // text area that `draw` starts at 150.
    const Vec2 centre{(c.min.x + c.max.x) * 0.5f, c.min.y + 60.0f * s};
    return {centre - size * 0.5f, centre + size * 0.5f};
}

std::optional<ScreenRect> TestAdOverlay::banner(Engine& engine, int width, int height) {
    const BannerAd* b = engine.ads().network().visible_banner();
    if (!b) return std::nullopt;
    const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    const float s = canvas_scale({1280.0f, 720.0f}, screen);
    const Vec2 size = Vec2{static_cast<float>(b->size().width), static_cast<float>(b->size().height)} * s * 1.2f;
    // Screen pixels with y up: "top" is the highest row.
    float x = (screen.x - size.x) * 0.5f;
    // The starting values place the banner at the top centre, and the cases change just the axis
    // that differs. At scale 1 on a 1280 by 720 screen, a 320 by 50 banner becomes 384 by 60 and
    // starts at x = 448, y = 660.
    float y = screen.y - size.y;
    switch (b->position()) {
        case AdPosition::top: break;
        case AdPosition::bottom: y = 0.0f; break;
        case AdPosition::top_left: x = 0.0f; break;
        case AdPosition::top_right: x = screen.x - size.x; break;
        case AdPosition::bottom_left: x = 0.0f; y = 0.0f; break;
        case AdPosition::bottom_right: x = screen.x - size.x; y = 0.0f; break;
        case AdPosition::centre: y = (screen.y - size.y) * 0.5f; break;
    }
    return ScreenRect{{x, y}, {x + size.x, y + size.y}};
}

std::optional<ScreenRect> TestAdOverlay::strip(Engine& engine, int width, int height) {
    const auto b = banner(engine, width, height);
    // A banner in the middle of the screen has no strip to give: it floats over the game.
    if (!b || engine.ads().network().visible_banner()->position() == AdPosition::centre) return std::nullopt;
    const float margin = 6.0f * canvas_scale({1280.0f, 720.0f}, {static_cast<float>(width), static_cast<float>(height)});
    // The margin is cut off at the screen edges. A bottom banner therefore gives min.y of exactly
    // 0, which `reserve_strip` relies on to tell bottom from top.
    return ScreenRect{{0.0f, std::max(0.0f, b->min.y - margin)},
                      {static_cast<float>(width), std::min(static_cast<float>(height), b->max.y + margin)}};
}

void TestAdOverlay::reserve_strip(Engine& engine, UiWalker& walker, int width, int height) const {
    // Default insets are passed on when there is no strip, so the space is given back once the
    // banner goes.
    SafeInsets insets;
    if (const auto s = strip(engine, width, height)) {
        // The strip touches the edge its banner sits on.
        if (s->min.y <= 0.0f) insets.bottom = s->max.y;
        else insets.top = static_cast<float>(height) - s->min.y;
    }
    walker.set_insets(insets);
}

void TestAdOverlay::draw(Engine& engine, UiRenderer& ui, int width, int height) {
    const float s = canvas_scale({1280.0f, 720.0f}, {static_cast<float>(width), static_cast<float>(height)});
    if (const auto b = banner(engine, width, height)) {
        ui.begin_overlay(width, height);
        // The band goes first because later quads paint over earlier ones, and the banner sits on
        // top of it.
        if (const auto band = strip(engine, width, height)) ui.panel(*band, {0.04f, 0.05f, 0.08f, 1.0f}, 0.0f);
        ui.panel(*b, {0.98f, 0.92f, 0.35f, 1.0f}, 6.0f * s);
        ui.label(*b, banner_text_, 24.0f * s, {0.2f, 0.15f, 0.05f, 1.0f});
        ui.end_overlay();
    }
    const std::string shown = shown_test_ad(engine);
    if (shown.empty()) return;
    const ScreenRect screen{{0, 0}, {static_cast<float>(width), static_cast<float>(height)}};
    const ScreenRect c = card(width, height);
    ui.begin_overlay(width, height);
    ui.panel(screen, {0.0f, 0.0f, 0.0f, 0.75f}, 0.0f);
    ui.panel(c, {0.96f, 0.96f, 0.98f, 1.0f}, 18.0f * s);
    const ScreenRect top{{c.min.x, c.max.y - 150.0f * s}, c.max};
    // `label` caches its texture under the string's address, so the title is copied into a member
    // whose address stays the same between frames. The local `shown` would not promise that.
    title_ = shown;
    ui.label(top, title_, 56.0f * s, {0.85f, 0.2f, 0.15f, 1.0f});
    const ScreenRect middle{{c.min.x, c.min.y + 150.0f * s}, {c.max.x, c.max.y - 150.0f * s}};
    ui.label(middle, body_, 30.0f * s, {0.15f, 0.15f, 0.2f, 1.0f});
    const ScreenRect close = close_button(width, height);
    ui.panel(close, {0.15f, 0.45f, 0.9f, 1.0f}, 12.0f * s);
    ui.label(close, close_, 30.0f * s, {1.0f, 1.0f, 1.0f, 1.0f});
    ui.end_overlay();
}

bool TestAdOverlay::press(Engine& engine, Vec2 point, int width, int height) {
    if (!showing(engine)) {
        // Despite its name, this is the banner's own rectangle. Presses on the band beside it
        // return false and go on to the game.
        const auto strip = banner(engine, width, height);
        if (!strip || !strip->contains(point)) return false;
        engine.ads().network().tap_banner();
        return true;
    }
    // The button lies inside the card, so it is tested first; otherwise closing would count as a
    // click on the ad. A press outside the card does nothing but is still taken.
    if (close_button(width, height).contains(point)) close_test_ad(engine);
    else if (card(width, height).contains(point)) engine.ads().click_shown();
    return true;
}

}  // namespace cs::desktop
