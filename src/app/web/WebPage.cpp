#include "app/web/WebPage.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/desktop/Recorder.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/FullScreenButton.h"
#include "platform/ui/UiLayout.h"

namespace cs::desktop {

namespace {

// For the page's own calls (a hidden page pauses and saves, a tap is tested for the full-screen
// button): the engine at play and the walker that laid out its last frame's UI.
Engine* playing = nullptr;
UiWalker* laid_out = nullptr;
Recorder* recording = nullptr;

// clang-format off
EM_JS(int, viewport_width, (), { return window.innerWidth | 0; });
EM_JS(int, viewport_height, (), { return window.innerHeight | 0; });
EM_JS(double, device_pixel_ratio, (), { return window.devicePixelRatio || 1; });
EM_JS(void, before_frame, (), { Module.citystrikeBeforeFrame(); });
EM_JS(void, after_frame, (), { Module.citystrikeAfterFrame(); });
// The page's safe area (viewport-fit=cover lets the canvas run under a notch): a hidden probe
// padded by env(safe-area-inset-*) tells each edge in CSS pixels; side 0 top, 1 right, 2 bottom,
// 3 left.
EM_JS(float, safe_inset, (int side), {
    var probe = Module.citystrikeInsetProbe;
    if (!probe) {
        probe = document.createElement("div");
        probe.style.cssText = "position:fixed;top:0;left:0;visibility:hidden;pointer-events:none;" +
            "padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)";
        document.body.appendChild(probe);
        Module.citystrikeInsetProbe = probe;
    }
    var s = getComputedStyle(probe);
    return parseFloat([s.paddingTop, s.paddingRight, s.paddingBottom, s.paddingLeft][side]) || 0;
});
EM_JS(void, show_stop, (const char* why), { Module.citystrikeStopped(UTF8ToString(why)); });
EM_JS(void, renderer_name, (char* out, int size), {
    var name = "";
    try {
        var gl = document.createElement("canvas").getContext("webgl2");
        var info = gl && gl.getExtension("WEBGL_debug_renderer_info");
        if (gl) name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
        var lose = gl && gl.getExtension("WEBGL_lose_context");
        if (lose) lose.loseContext();
    } catch (e) {
    }
    stringToUTF8(name, out, size);
});
// clang-format on

}  // namespace

std::string web_progress_file() { return "/progress/progress.db"; }

void web_before_frame(Engine& engine, SDL_Window* window) {
    before_frame();
    playing = &engine;
    engine.input().full_screen_switch = true;
    if (recording) recording->full_screen_switch(true);
    // The canvas is the window's size at device pixels: a new size or a new pixel ratio (full
    // screen on another display, a zoom) sizes it again.
    const int w = viewport_width(), h = viewport_height();
    int now_w = 0, now_h = 0, drawn_w = 0;
    SDL_GetWindowSize(window, &now_w, &now_h);
    SDL_GL_GetDrawableSize(window, &drawn_w, nullptr);
    const int device_w = static_cast<int>(w * device_pixel_ratio());
    if (w > 0 && h > 0 && (w != now_w || h != now_h || device_w != drawn_w)) SDL_SetWindowSize(window, w, h);
    // The HUD keeps clear of a notch: the insets, in the canvas's pixels. A turned phone moves
    // them, so they are read again every half second or so.
    static int frames = 0;
    if (frames++ % 30 == 0 && now_w > 0) {
        int drawable_w = 0, drawable_h = 0;
        SDL_GL_GetDrawableSize(window, &drawable_w, &drawable_h);
        const float pixels = static_cast<float>(drawable_w) / static_cast<float>(now_w);
        Input::Insets& safe = engine.input().safe_area;
        safe = {safe_inset(3) * pixels, safe_inset(1) * pixels, safe_inset(0) * pixels, safe_inset(2) * pixels};
        if (recording) recording->safe_area(safe.left, safe.top, safe.right, safe.bottom);
    }
}

void web_after_frame(Engine& engine, UiWalker& walker) {
    laid_out = &walker;
    // A line per scene change: the page's console shows where the player is.
    static std::string shown;
    if (engine.scene_name() != shown) {
        shown = engine.scene_name();
        std::printf("citystrike: scene %s\n", shown.c_str());
    }
    after_frame();
}

void web_stopped(const char* why) { show_stop(why); }

void web_set_recorder(Recorder* recorder) { recording = recorder; }

std::string web_renderer_name() {
    char name[256] = {};
    renderer_name(name, static_cast<int>(sizeof name));
    return name;
}

}  // namespace cs::desktop

// The page calls this when it is hidden or left: a mission in play pauses as its pause button
// would (one frozen already, by a panel or its end, is left as it is), and what is not yet saved
// is saved; the page then writes it to the browser's storage.
extern "C" EMSCRIPTEN_KEEPALIVE void citystrike_page_hidden() {
    cs::Engine* engine = cs::desktop::playing;
    if (!engine) return;
    cs::desktop::Recorder* recording = cs::desktop::recording;
    if (cs::SceneObject* pause = engine->find("Canvas/PauseButton"); pause && engine->time().time_scale > 0.0f)
        if (auto* button = pause->get_component<cs::Button>(); button && button->pressable()) {
            if (recording) recording->button("press", pause->path());
            button->press();
        }
    engine->store().save();
    if (recording) recording->mark(*engine, "Where the session stood when the page was hidden.");
    std::printf("citystrike: page hidden, progress saved\n");
}

// The page's "Save recording": the checks of where the session stands go after what was recorded,
// so that the saved script plays to this point and says whether it got here. 0 when not recording.
extern "C" EMSCRIPTEN_KEEPALIVE int citystrike_record_mark() {
    if (!cs::desktop::recording || !cs::desktop::playing) return 0;
    cs::desktop::recording->mark(*cs::desktop::playing, "Where the session stood when its recording was saved.");
    return 1;
}

// The game clock's rate (0 while paused), for the page's console and its tests.
extern "C" EMSCRIPTEN_KEEPALIVE float citystrike_time_scale() {
    return cs::desktop::playing ? cs::desktop::playing->time().time_scale : 1.0f;
}

// Whether a tap lifted at (x, y), in canvas pixels from the top left, lands on a full-screen
// button no panel covers: the page then asks for full screen from that same event.
extern "C" EMSCRIPTEN_KEEPALIVE int citystrike_full_screen_at(int x, int y) {
    cs::Engine* engine = cs::desktop::playing;
    if (!engine || !cs::desktop::laid_out) return 0;
    const cs::Vec2 screen = engine->input().screen_size;
    const cs::Vec2 point{static_cast<float>(x), screen.y - static_cast<float>(y)};
    const cs::Button* button = cs::button_at(*cs::desktop::laid_out, *engine, screen, point);
    return button && button->object().get_component<cs::FullScreenButton>() ? 1 : 0;
}
