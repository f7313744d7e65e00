#include "app/web/WebPage.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "platform/core/Engine.h"
#include "platform/store/ProgressStore.h"

namespace cs::desktop {

namespace {

Engine* playing = nullptr;  // for the page's own calls (leaving the page saves)

// clang-format off
EM_JS(int, viewport_width, (), { return window.innerWidth | 0; });
EM_JS(int, viewport_height, (), { return window.innerHeight | 0; });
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
    playing = &engine;
    const int w = viewport_width(), h = viewport_height();
    int now_w = 0, now_h = 0;
    SDL_GetWindowSize(window, &now_w, &now_h);
    if (w > 0 && h > 0 && (w != now_w || h != now_h)) SDL_SetWindowSize(window, w, h);
    // The HUD keeps clear of a notch: the insets, in the canvas's pixels. A turned phone moves
    // them, so they are read again every half second or so.
    static int frames = 0;
    if (frames++ % 30 == 0 && now_w > 0) {
        int drawable_w = 0, drawable_h = 0;
        SDL_GL_GetDrawableSize(window, &drawable_w, &drawable_h);
        const float pixels = static_cast<float>(drawable_w) / static_cast<float>(now_w);
        Input::Insets& safe = engine.input().safe_area;
        safe = {safe_inset(3) * pixels, safe_inset(1) * pixels, safe_inset(0) * pixels, safe_inset(2) * pixels};
    }
}

void web_after_frame(Engine& engine) {
    // A line per scene change: the page's console shows where the player is.
    static std::string shown;
    if (engine.scene_name() != shown) {
        shown = engine.scene_name();
        std::printf("citystrike: scene %s\n", shown.c_str());
    }
    after_frame();
}

void web_stopped(const char* why) { show_stop(why); }

std::string web_renderer_name() {
    char name[256] = {};
    renderer_name(name, static_cast<int>(sizeof name));
    return name;
}

}  // namespace cs::desktop

// The page calls this when it is hidden or left: what is not yet saved is saved, then synced.
extern "C" EMSCRIPTEN_KEEPALIVE void citystrike_save_progress() {
    if (cs::desktop::playing) cs::desktop::playing->store().save();
}
