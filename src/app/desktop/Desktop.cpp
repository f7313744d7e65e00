#include "app/desktop/Desktop.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <memory>
#include <random>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "app/Sim.h"
#include "app/desktop/Controls.h"
#include "app/desktop/HeapCount.h"
#include "app/desktop/Png.h"
#include "app/desktop/SceneRenderer.h"
#include "app/desktop/Sound.h"
#include "app/desktop/StoreNotice.h"
#include "app/desktop/TestAdOverlay.h"
#include "app/desktop/UiRenderer.h"
#include "platform/core/Engine.h"
#include "platform/scene/Assets.h"
#include "platform/store/ProgressStore.h"

namespace cs::desktop {

namespace {

// The screens that ask for it keep the display from dimming while they run.
void keep_screen_awake(bool awake) {
    const bool saver_on = SDL_IsScreenSaverEnabled() == SDL_TRUE;
    if (awake && saver_on) SDL_DisableScreenSaver();
    if (!awake && !saver_on) SDL_EnableScreenSaver();
}


constexpr double fixed_dt = 1.0 / 60.0;  // screenshots and benchmarks run in steady steps

std::string asset_dir() { return CITYSTRIKE_ASSET_DIR; }

// An offscreen target of the window's size: screenshots and benchmarks draw into it, so they
// do not depend on the window being shown.
struct Offscreen {
    GLuint framebuffer = 0, color = 0, depth = 0;

    Offscreen(int width, int height) {
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("the offscreen framebuffer is incomplete");
    }
    ~Offscreen() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(1, &color);
        glDeleteRenderbuffers(1, &depth);
        glDeleteFramebuffers(1, &framebuffer);
    }
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;
};

struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

SDL_Window* open_window(const DesktopOptions& o, bool hidden) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (hidden) flags |= SDL_WINDOW_HIDDEN;
    else if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Edges stay smooth where multisampling is to be had; without it the window still opens.
    if (!hidden) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
        if (SDL_Window* w = SDL_CreateWindow("CityStrike", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                             o.height, flags))
            return w;
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    }
    return SDL_CreateWindow("CityStrike", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
}

bool save_screenshot(const std::string& path, int width, int height, std::ostream& err) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows run bottom-up; a PNG's top-down.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t from = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
            const std::size_t to = (static_cast<std::size_t>(y) * width + x) * 3;
            rgb[to] = rgba[from];
            rgb[to + 1] = rgba[from + 1];
            rgb[to + 2] = rgba[from + 2];
        }
    std::string error;
    if (!write_png(path, width, height, rgb, error)) {
        err << "citystrike: " << error << "\n";
        return false;
    }
    return true;
}

}  // namespace

std::string default_store_path(std::ostream& err) {
    std::string note;
    std::string path = default_progress_file(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), note);
    if (!note.empty()) err << "citystrike: " << note << "\n";
    return path;
}

int run_desktop(const DesktopOptions& o, std::ostream& out, std::ostream& err) {
    const bool offscreen = !o.screenshot.empty() || o.bench_frames > 0;
    // SDL falls back to a driver without a screen when it finds no display; the game does not.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const bool init = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    const std::string driver = init && SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!init || ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !(chosen && *chosen))) {
        err << "citystrike: no display to open a window on ("
            << (init ? "only SDL's " + driver + " video driver" : std::string(SDL_GetError()))
            << "; DISPLAY and WAYLAND_DISPLAY name none). Run it on a desktop, or play headless with "
               "'citystrike sim'.\n";
        SDL_Quit();
        return 3;
    }
    Window win;
    win.window = open_window(o, offscreen);
    if (!win.window) {
        err << "citystrike: cannot open a window: " << SDL_GetError() << "\n";
        return 3;
    }
    win.context = SDL_GL_CreateContext(win.window);
    if (!win.context) {
        err << "citystrike: no OpenGL 3.3 context: " << SDL_GetError() << "\n";
        return 3;
    }
    SDL_GL_SetSwapInterval(offscreen ? 0 : 1);
    if (!offscreen) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

    EngineOptions eo;
    eo.campaign = o.campaign;
    eo.store_path = !o.store.empty() ? o.store : offscreen ? ":memory:" : default_store_path(err);
    eo.headless = offscreen;  // a screenshot or benchmark opens no web pages
    if (o.seed) {
        eo.seed = *o.seed;
    } else if (!offscreen) {
        std::random_device device;
        eo.seed = (std::uint64_t{device()} << 32) | device();
        err << "citystrike: random seed " << eo.seed << " (--seed " << eo.seed << " plays with it again)\n";
    }
    try {
        Engine engine(eo);
        Log& log = engine.log();
        for (std::uint64_t i = log.first_index(); i < log.next_index(); ++i) err << "log: " << log.line(i) << "\n";
        log.add_listener([&err](const std::string& line) { err << "log: " << line << "\n"; });
        const StoreNotice store_notice(engine);

        SceneRenderer scene;
        scene.set_debug_view(o.debug_view);
        UiRenderer ui(asset_dir() + "/resources/sprites");
        UiWalker walker;
        TestAdOverlay ad;
        Controls controls(engine, walker, ad);
        std::unique_ptr<Sound> sound;
        if (!offscreen) sound = std::make_unique<Sound>(engine);

        int width = 0, height = 0, window_width = 0, window_height = 0;
        auto measure = [&] {
            SDL_GL_GetDrawableSize(win.window, &width, &height);
            SDL_GetWindowSize(win.window, &window_width, &window_height);
            if (offscreen) width = o.width, height = o.height;
            engine.input().screen_size = {static_cast<float>(width), static_cast<float>(height)};
        };
        measure();
        std::unique_ptr<Offscreen> target;
        if (offscreen) target = std::make_unique<Offscreen>(width, height);

        engine.render = [&] {
            scene.draw(engine, width, height);
            ui.draw(engine, walker, width, height, {controls.hovered()});
            ad.draw(engine, ui, width, height);
            store_notice.draw(engine, ui, width, height);
            // Offscreen nothing swaps, so nothing waits for the GPU: without this the driver
            // queues every frame of a long script (gigabytes), not only the ones measured.
            if (offscreen) glFinish();
        };

        std::string first = o.scene;
        if (first.empty()) first = engine.assets().campaign().scenes.front().first;
        engine.load_scene_now(first);

        if (!o.sim_script.empty()) {
            std::ifstream script(o.sim_script);
            if (!script) {
                err << "citystrike: cannot read " << o.sim_script << "\n";
                return 2;
            }
            if (const int code = run_sim_script(engine, fixed_dt, script, out, err); code != 0) return code;
        }
        if (!o.screenshot.empty()) {
            const int frames = o.frames >= 0 ? o.frames : o.sim_script.empty() ? 60 : 0;
            for (int i = 0; i < frames; ++i) engine.step(fixed_dt);
            if (!save_screenshot(o.screenshot, width, height, err)) return 1;
            out << "screenshot " << o.screenshot << ": " << width << "x" << height << ", scene " << engine.scene_name()
                << ", " << engine.frame_count() << " frames\n";
            return 0;
        }
        if (o.bench_frames > 0) {
            for (int i = 0; i < 10; ++i) engine.step(fixed_dt);  // past the start
            const std::uint64_t allocations_before = heap_allocations();
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < o.bench_frames; ++i) engine.step(fixed_dt);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const double allocations =
                static_cast<double>(heap_allocations() - allocations_before) / static_cast<double>(o.bench_frames);
            out << std::fixed << std::setprecision(2) << "scene " << engine.scene_name() << ", " << width << "x"
                << height << ", " << o.bench_frames << " frames: " << (o.bench_frames / seconds)
                << " frames per second, " << (seconds * 1000.0 / o.bench_frames) << " ms per frame, "
                << allocations << " heap allocations per frame, " << scene.draw_calls() << " 3D draw calls for "
                << scene.drawn_objects() << " objects\n";
            return 0;
        }

        auto last = std::chrono::steady_clock::now();
        bool fullscreen = o.fullscreen;
        while (!controls.quit_requested()) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                measure();
                const float scale = window_width > 0 ? static_cast<float>(width) / static_cast<float>(window_width) : 1.0f;
                controls.handle(event, width, height, scale);
            }
            if (controls.debug_view_requested()) scene.set_debug_view(!scene.debug_view());
            if (controls.fullscreen_requested()) {
                fullscreen = !fullscreen;
                SDL_SetWindowFullscreen(win.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            }
            measure();
            controls.begin_frame(width, height);
            const auto now = std::chrono::steady_clock::now();
            // A long stall (a dragged window, a breakpoint) counts as one short frame, not a leap.
            const double dt = std::min(std::chrono::duration<double>(now - last).count(), 0.1);
            last = now;
            engine.step(dt);
            if (sound) sound->update();
            keep_screen_awake(engine.input().keep_screen_awake);
            SDL_GL_SwapWindow(win.window);
        }
        return 0;
    } catch (const std::exception& e) {
        err << "citystrike: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace cs::desktop
