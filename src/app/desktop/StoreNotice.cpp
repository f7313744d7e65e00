/*
 * Builds a message once, at construction, if the progress store reports a file it kept aside, and
 * paints it over the window's bottom edge until the time limit passes. `draw` can be called each
 * frame, since it returns before touching the renderer when there is nothing to show.
 */
#include "app/desktop/StoreNotice.h"

#include <filesystem>

#include "app/desktop/UiRenderer.h"
#include "platform/core/Engine.h"
#include "platform/store/ProgressStore.h"

namespace cs::desktop {

namespace {

constexpr double kShownSeconds = 15.0;  // unscaled: the splash's consent prompt freezes game time

}  // namespace

StoreNotice::StoreNotice(Engine& engine) {
    const std::string& aside = engine.store().kept_aside_as();
    if (!aside.empty())
        text_ = "Saved progress was damaged: kept it as " + std::filesystem::path(aside).filename().string() +
                " and started afresh";
}

void StoreNotice::draw(const Engine& engine, UiRenderer& ui, int width, int height) const {
    if (text_.empty() || engine.time().unscaled_time > kShownSeconds) return;
    const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    const float s = canvas_scale({1280.0f, 720.0f}, screen);
    // Overlay pixels have y up, so a strip starting at y = 0 lies along the bottom.
    const ScreenRect strip{{0.0f, 0.0f}, {screen.x, 36.0f * s}};
    ui.begin_overlay(width, height);
    ui.panel(strip, {0.55f, 0.1f, 0.08f, 0.9f}, 0.0f);
    ui.label(strip, text_, 17.0f * s, {1.0f, 1.0f, 1.0f, 1.0f});
    ui.end_overlay();
}

}  // namespace cs::desktop
