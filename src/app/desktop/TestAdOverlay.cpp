/*
 * Draws the test banner and the full-screen ad card as two separate overlay batches, the card
 * second so that it lies over the banner. The ad_overlay functions decide what is shown and where.
 * The label strings are members because UiRenderer::label keys its texture cache by the string's
 * address.
 */
#include "app/desktop/TestAdOverlay.h"

#include "app/desktop/UiRenderer.h"
#include "platform/core/World.h"

namespace cs::desktop {

void TestAdOverlay::draw(World& engine, UiRenderer& ui, int width, int height) {
    const Vec2 screen_size{static_cast<float>(width), static_cast<float>(height)};
    const float s = canvas_scale({1280.0f, 720.0f}, screen_size);
    if (const auto b = ad_overlay::banner(engine, screen_size)) {
        ui.begin_overlay(width, height);
        if (const auto band = ad_overlay::strip(engine, screen_size))
            ui.panel(*band, {0.04f, 0.05f, 0.08f, 1.0f}, 0.0f);
        ui.panel(*b, {0.98f, 0.92f, 0.35f, 1.0f}, 6.0f * s);
        ui.label(*b, banner_text_, 24.0f * s, {0.2f, 0.15f, 0.05f, 1.0f});
        ui.end_overlay();
    }
    const std::string shown = ad_overlay::shown(engine);
    if (shown.empty()) return;
    const ScreenRect screen{{0, 0}, screen_size};
    const ScreenRect c = ad_overlay::card(screen_size);
    ui.begin_overlay(width, height);
    ui.panel(screen, {0.0f, 0.0f, 0.0f, 0.75f}, 0.0f);
    ui.panel(c, {0.96f, 0.96f, 0.98f, 1.0f}, 18.0f * s);
    // Screen y grows upwards, so the title band hangs from the card's max.y.
    const ScreenRect top{{c.min.x, c.max.y - 150.0f * s}, c.max};
    // Copied into the member so that the cache key stays the same address from frame to frame.
    title_ = shown;
    ui.label(top, title_, 56.0f * s, {0.85f, 0.2f, 0.15f, 1.0f});
    const ScreenRect middle{{c.min.x, c.min.y + 150.0f * s}, {c.max.x, c.max.y - 150.0f * s}};
    ui.label(middle, body_, 30.0f * s, {0.15f, 0.15f, 0.2f, 1.0f});
    const ScreenRect close = ad_overlay::close_button(screen_size);
    ui.panel(close, {0.15f, 0.45f, 0.9f, 1.0f}, 12.0f * s);
    ui.label(close, close_, 30.0f * s, {1.0f, 1.0f, 1.0f, 1.0f});
    ui.end_overlay();
}

}  // namespace cs::desktop
