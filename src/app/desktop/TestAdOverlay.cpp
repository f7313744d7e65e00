#include "app/desktop/TestAdOverlay.h"

#include <algorithm>

#include "app/desktop/UiRenderer.h"
#include "platform/core/Engine.h"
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
    const Vec2 size = glm::min(screen * 0.8f, Vec2{900.0f, 560.0f} * canvas_scale({1280.0f, 720.0f}, screen));
    return {(screen - size) * 0.5f, (screen + size) * 0.5f};
}

ScreenRect TestAdOverlay::close_button(int width, int height) {
    const ScreenRect c = card(width, height);
    const float s = canvas_scale({1280.0f, 720.0f}, {static_cast<float>(width), static_cast<float>(height)});
    const Vec2 size{220.0f * s, 70.0f * s};
    const Vec2 centre{(c.min.x + c.max.x) * 0.5f, c.min.y + 60.0f * s};
    return {centre - size * 0.5f, centre + size * 0.5f};
}

void TestAdOverlay::draw(Engine& engine, UiRenderer& ui, int width, int height) {
    const std::string shown = shown_test_ad(engine);
    if (shown.empty()) return;
    const float s = canvas_scale({1280.0f, 720.0f}, {static_cast<float>(width), static_cast<float>(height)});
    const ScreenRect screen{{0, 0}, {static_cast<float>(width), static_cast<float>(height)}};
    const ScreenRect c = card(width, height);
    ui.begin_overlay(width, height);
    ui.panel(screen, {0.0f, 0.0f, 0.0f, 0.75f}, 0.0f);
    ui.panel(c, {0.96f, 0.96f, 0.98f, 1.0f}, 18.0f * s);
    const ScreenRect top{{c.min.x, c.max.y - 150.0f * s}, c.max};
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
    if (!showing(engine)) return false;
    if (close_button(width, height).contains(point)) close_test_ad(engine);
    else if (card(width, height).contains(point)) engine.ads().click_shown();
    return true;
}

}  // namespace cs::desktop
