#include "app/desktop/Desktop.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <memory>
#include <ostream>
#include <random>
#include <stdexcept>
#include <vector>

#include "app/Sim.h"
#include "app/desktop/Controls.h"
#include "app/desktop/Gl.h"
#include "app/desktop/HeapCount.h"
#include "app/desktop/Png.h"
#include "app/desktop/Recorder.h"
#include "app/desktop/SceneRenderer.h"
#include "app/desktop/Sound.h"
#include "app/desktop/TestAdOverlay.h"
#include "app/desktop/UiRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/render/DrawList.h"
#include "platform/scene/Assets.h"
#include "platform/services/Browser.h"
#include "platform/store/ProgressStore.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "app/web/WebPage.h"
#endif

namespace cs::desktop {

namespace {

// The screens that ask for it keep the display from dimming while they run.
void keep_screen_awake(bool awake) {
    const bool saver_on = SDL_IsScreenSaverEnabled() == SDL_TRUE;
    if (awake && saver_on) SDL_DisableScreenSaver();
    if (!awake && !saver_on) SDL_EnableScreenSaver();
}

constexpr double fixed_dt = 1.0 / 60.0;  // screenshots and benchmarks run in steady steps

#ifdef __EMSCRIPTEN__
std::string asset_dir() { return "/assets"; }  // packed with the page
#else
std::string asset_dir() { return CITYSTRIKE_ASSET_DIR; }
#endif

// An offscreen target: the window's stand-in for screenshots and benchmarks, so that they do
// not depend on the window being shown, and the scaled-down 3D view. Its colour is a texture
// (the view's is stretched from it) laid out blue first, as a window's buffer is, where GL lets
// a texture say so: Mesa's software renderer stretches between two such buffers on a fast path
// of its own (about half the time of its general one), as long as the target has no depth.
struct Offscreen {
    GLuint framebuffer = 0, color = 0, depth = 0;

    Offscreen(int width, int height, bool with_depth) {
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
#ifdef __EMSCRIPTEN__
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
#else
        // Unsized, so that the driver keeps the layout it is handed.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
#endif
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        if (with_depth) {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("the offscreen framebuffer is incomplete");
    }
    ~Offscreen() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteTextures(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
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

// `own_view`: the 3D view is drawn offscreen and stretched onto the window, which then needs no
// multisampling and no depth buffer of its own.
SDL_Window* open_window(const DesktopOptions& o, bool hidden, bool own_view = false) {
#ifdef __EMSCRIPTEN__
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);  // WebGL2
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, own_view ? 0 : 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (hidden)
        flags |= SDL_WINDOW_HIDDEN;
    else if (o.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Edges stay smooth where multisampling is to be had; without it the window still opens.
    if (!hidden && !own_view) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
        if (SDL_Window* w = SDL_CreateWindow("CityStrike", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                             o.height, flags))
            return w;
    }
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    return SDL_CreateWindow("CityStrike", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
}

// The scaled-down 3D view over the whole target, filtered: one triangle sampling the view's
// texture and nothing else, which the software renderer runs on its fast path (a blit takes its
// general one); keep the shader that plain.
class Stretch {
public:
    Stretch() { glGenVertexArrays(1, &vao_); }  // the triangle comes from gl_VertexID alone
    ~Stretch() {
        glDeleteVertexArrays(1, &vao_);
        if (program_) glDeleteProgram(program_);
    }
    Stretch(const Stretch&) = delete;
    Stretch& operator=(const Stretch&) = delete;

    void draw(GLuint texture) {
        if (!program_) compile();  // the first frame the view is drawn: the splash has none
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(program_);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindVertexArray(vao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

private:
    void compile() {
        static const char* vertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
        static const char* fragment = R"(
in vec2 v_uv;
uniform sampler2D u_view;
out vec4 o_color;
void main() { o_color = texture(u_view, v_uv); }
)";
        program_ = make_program("stretch", vertex, fragment);
    }

    GLuint program_ = 0, vao_ = 0;
};

// The F2 readout: the mean and worst frame time over the last second, rewritten twice a second
// so that its text (and texture) do not change every frame.
class FrameReadout {
public:
    FrameReadout() { text_.reserve(96); }

    // F2, from the keyboard or a sim script, switches it on and off.
    void update(Engine& engine) {
        if (engine.input().button_down_even_blocked("F2")) shown_ = !shown_;
        const auto now = std::chrono::steady_clock::now();
        if (started_) add(std::chrono::duration<double>(now - last_).count());
        started_ = true;
        last_ = now;
    }
    void draw(UiRenderer& ui, int width, int height) const {
        if (!shown_ || text_.empty()) return;
        const float s = canvas_scale({1280.0f, 720.0f}, {static_cast<float>(width), static_cast<float>(height)});
        const ScreenRect box{{8.0f * s, 8.0f * s}, {368.0f * s, 40.0f * s}};
        ui.begin_overlay(width, height);
        ui.panel(box, {0.0f, 0.0f, 0.0f, 0.6f}, 6.0f * s);
        ui.label(box, text_, 20.0f * s, {0.6f, 1.0f, 0.6f, 1.0f});
        ui.end_overlay();
    }

private:
    void add(double seconds) {
        times_[next_++ % times_.size()] = seconds;
        since_text_ += seconds;
        if (since_text_ < 0.5) return;
        since_text_ = 0.0;
        const std::size_t n = std::min<std::size_t>(next_, times_.size());
        double sum = 0.0, worst = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            sum += times_[i];
            worst = std::max(worst, times_[i]);
        }
        const double mean = sum / static_cast<double>(n);
        char line[96];
        std::snprintf(line, sizeof line, "%.1f ms  %.0f fps  worst %.1f ms", mean * 1000.0, mean > 0 ? 1.0 / mean : 0.0,
                      worst * 1000.0);
        text_.assign(line);
    }

    std::array<double, 60> times_{};
    std::size_t next_ = 0;
    double since_text_ = 0.5;  // the first frame writes a text at once
    std::string text_;
    bool shown_ = false;
    bool started_ = false;
    std::chrono::steady_clock::time_point last_;
};

// A line at the bottom of the screen for a few seconds: what the game could not do for the
// player (a page with no browser to open it, progress that had to be set aside).
class Notice {
public:
    void show(std::string text, int seconds = 3) {
        text_ = std::move(text);
        until_ = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    }
    void draw(UiRenderer& ui, const UiWalker& walker, int width, int height) const {
        if (text_.empty() || std::chrono::steady_clock::now() > until_) return;
        const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
        const float s = canvas_scale({1280.0f, 720.0f}, screen);
        // Wide enough for the line (about 18 px a character at this size), within the screen.
        const float wanted = std::max(760.0f, 18.0f * static_cast<float>(text_.size()) + 40.0f) * s;
        const Vec2 size{std::min(screen.x - 20.0f * s, wanted), 56.0f * s};
        const float bottom = walker.safe_rect(screen).min.y + 24.0f * s;
        const ScreenRect box{{(screen.x - size.x) * 0.5f, bottom}, {(screen.x + size.x) * 0.5f, bottom + size.y}};
        ui.begin_overlay(width, height);
        ui.panel(box, {0.05f, 0.05f, 0.08f, 0.9f}, 10.0f * s);
        ui.label(box, text_, 24.0f * s, {1.0f, 0.85f, 0.4f, 1.0f});
        ui.end_overlay();
    }

private:
    std::string text_;
    std::chrono::steady_clock::time_point until_;
};

// The floor a frame's time stands on, measured beside it in the same run: clearing the window
// alone, and clearing it and covering it with one flat full-screen triangle.
struct FloorTimes {
    double clear_ms = 0.0;
    double triangle_ms = 0.0;
};

FloorTimes time_the_floor(int width, int height, int frames) {
    static const char* vertex = R"(
void main() { gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, 0.0, 1.0); }
)";
    static const char* fragment = R"(
out vec4 o_color;
void main() { o_color = vec4(0.3, 0.4, 0.5, 1.0); }
)";
    const GLuint program = make_program("floor", vertex, fragment);
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    const auto time = [&](bool triangle) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            if (triangle) {
                glUseProgram(program);
                glBindVertexArray(vao);
                glDrawArrays(GL_TRIANGLES, 0, 3);
            }
            glFinish();
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1000.0 / frames;
    };
    FloorTimes t;
    t.clear_ms = time(false);
    t.triangle_ms = time(true);
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    return t;
}

bool save_screenshot(const std::string& path, int width, int height, std::ostream& err) {
#ifdef __EMSCRIPTEN__
    // A page has no file to keep a picture in (the browser takes its own screenshots), and
    // leaving the PNG writer out keeps its compressor out of the page's download.
    (void)path, (void)width, (void)height;
    err << "citystrike: the page takes no --screenshot; use the browser's own screenshots\n";
    return false;
#else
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
#endif
}

}  // namespace

std::string default_store_path(std::ostream& err) {
#ifdef __EMSCRIPTEN__
    (void)err;
    return web_progress_file();  // kept in the browser's storage for this site
#else
    std::string note;
    std::string path = default_progress_file(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), note);
    if (!note.empty()) err << "citystrike: " << printable(note) << "\n";
    return path;
#endif
}

// The 3D view's resolution against the window's: lower where fragments are the cost (a software
// renderer), unless the player chose.
float choose_render_scale(const DesktopOptions& o) {
    if (o.render_scale > 0.0f) return o.render_scale;
#ifdef __EMSCRIPTEN__
    const std::string name = web_renderer_name();  // GL_RENDERER says only "WebKit WebGL"
#else
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = renderer ? renderer : "";
#endif
    const bool software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                          name.find("Software") != std::string::npos || name.find("SwiftShader") != std::string::npos;
    return software ? 0.5f : 1.0f;
}

namespace {

// A window at play: the engine and everything that draws, sounds and reads the controls for it.
// It lives on the heap, so the browser's animation callback can step it after run_desktop has
// returned; the desktop loop steps it the same way.
struct Session {
    Session(const DesktopOptions& o, const EngineOptions& eo, std::unique_ptr<Window> window, float scale,
            std::ostream& err)
        : win(std::move(window)),
          offscreen(!o.screenshot.empty() || o.bench_frames > 0),
          fullscreen(o.fullscreen),
          engine(eo),
          ui(eo.asset_dir + "/resources/sprites"),
          controls(engine, walker),
          render_scale(scale),
          view_capped(o.render_scale <= 0.0f && scale < 1.0f) {
        Log& log = engine.log();
        for (std::uint64_t i = log.first_index(); i < log.next_index(); ++i) err << "log: " << log.line(i) << "\n";
        log.add_listener([&err](const std::string& line) { err << "log: " << line << "\n"; });
        scene.set_debug_view(o.debug_view);
        if (!offscreen && open_sound_at_once) sound = std::make_unique<Sound>(engine);
        measure(o);
        if (offscreen) target = std::make_unique<Offscreen>(width, height, render_scale >= 1.0f);
        if (const std::string& aside = engine.store().kept_aside_as(); !aside.empty())
            notice.show("Damaged progress set aside as " + std::filesystem::path(aside).filename().string(), 15);
        browser_failures = engine.browser().failures();
        engine.render = [this] { render(); };
    }

    void measure(const DesktopOptions& o) {
        SDL_GL_GetDrawableSize(win->window, &width, &height);
        SDL_GetWindowSize(win->window, &window_width, &window_height);
        if (offscreen) width = o.width, height = o.height;
        engine.input().screen_size = {static_cast<float>(width), static_cast<float>(height)};
        if (recorder) recorder->screen(width, height);
    }

    // The view where the UI leaves it open (`open`, in the window's pixels); elsewhere opaque UI
    // covers whatever the window held.
    void draw_view(const ScreenRect& open) {
        const GLuint final_target = target ? target->framebuffer : 0;
        const auto pixels = [&](float scale, int margin) {
            return PixelRect{static_cast<int>(std::floor(open.min.x * scale)) - margin,
                             static_cast<int>(std::floor(open.min.y * scale)) - margin,
                             static_cast<int>(std::ceil(open.max.x * scale)) + margin,
                             static_cast<int>(std::ceil(open.max.y * scale)) + margin};
        };
        if (render_scale >= 1.0f) {
            scene.draw(engine, width, height, pixels(1.0f, 0));
            return;
        }
        const float scale = view_scale();
        const int w = std::max(1, static_cast<int>(std::lround(width * scale)));
        const int h = std::max(1, static_cast<int>(std::lround(height * scale)));
        if (!view || w != view_width || h != view_height) {
            view.reset();
            view = std::make_unique<Offscreen>(w, h, true);
            view_width = w, view_height = h;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, view->framebuffer);
        // A view pixel of margin: the stretch's filter reads the neighbours of what it shows.
        scene.draw(engine, w, h, pixels(static_cast<float>(w) / static_cast<float>(width), 1));
        glBindFramebuffer(GL_FRAMEBUFFER, final_target);
        glViewport(0, 0, width, height);
        const PixelRect shown = pixels(1.0f, 0);
        const bool whole = shown.x0 <= 0 && shown.y0 <= 0 && shown.x1 >= width && shown.y1 >= height;
        if (!whole) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(shown.x0, shown.y0, std::max(0, shown.x1 - shown.x0), std::max(0, shown.y1 - shown.y0));
        }
        stretch.draw(view->color);
        glDisable(GL_SCISSOR_TEST);
    }

    // The 3D view's scale this frame. A software renderer's view keeps to the pixels it has at
    // 1280x720 (a short side of 360): its cost goes with its pixels, and a larger window (a
    // 2400x1080 phone) would otherwise pay 2.8 times as much for the same picture.
    float view_scale() const {
        const int short_side = std::min(width, height);
        if (!view_capped || short_side <= 0) return render_scale;
        return std::min(render_scale, software_view_short_side / static_cast<float>(short_side));
    }

    void render() {
        const std::uint64_t allocations_before_drawing = heap_allocations();
        // What moved since the last frame, and bodies placed between their last two steps.
        engine.draw_list().update(engine.physics_alpha());
        if (const int failures = engine.browser().failures(); failures != browser_failures) {
            browser_failures = failures;
            notice.show("No web browser here to open that page");
        }
        // The UI is laid out first: under a backdrop that hides the whole screen (a menu) the
        // 3D view is only read, as drawing it would, and otherwise drawn only where opaque UI
        // (a scope's rims, the banner's strip) leaves it open.
        controls.router().lay_out();
        // The banner's strip is painted over whatever lies under it.
        ui.set_painted_strip(ad_overlay::strip(engine, {static_cast<float>(width), static_cast<float>(height)}));
        ui.prepare(engine, walker, width, height, {controls.hovered()});
        if (ui.covers_screen()) {
            scene.skip(engine);
            scene.warm_up();  // the splash and the menus show while the 3D programs compile
        } else {
            draw_view(ui.open_area());
        }
        ui.draw_prepared();
        ad.draw(engine, ui, width, height);
        notice.draw(ui, walker, width, height);
        readout.update(engine);
        readout.draw(ui, width, height);
        // Offscreen nothing swaps, so nothing waits for the GPU: without this the driver
        // queues every frame of a long script (gigabytes), not only the ones measured.
        if (offscreen) glFinish();
        drawing_allocations += heap_allocations() - allocations_before_drawing;
    }

    // One frame of play: the events since the last, a step of the game, its sounds, the swap.
    // False once the player has asked to quit.
    bool frame(const DesktopOptions& o) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            measure(o);
            const float scale = window_width > 0 ? static_cast<float>(width) / static_cast<float>(window_width) : 1.0f;
            controls.handle(event, width, height, scale);
            // A browser lets a page make sound only once the player has touched it.
            if (!sound &&
                (event.type == SDL_FINGERDOWN || event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_KEYDOWN))
                sound = std::make_unique<Sound>(engine);
        }
        if (controls.quit_requested() || engine.quit_requested()) return false;
        if (controls.debug_view_requested()) scene.set_debug_view(!scene.debug_view());
        // In the page F11 and Alt+Enter are the page's own (it may ask only from the key's handler).
        if (controls.fullscreen_requested() && !web_page) {
            fullscreen = !fullscreen;
            SDL_SetWindowFullscreen(win->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
        measure(o);
        const auto now = std::chrono::steady_clock::now();
        // A long stall (a dragged window, a breakpoint) counts as one short frame, not a leap.
        const double dt = started ? std::min(std::chrono::duration<double>(now - last).count(), 0.1) : fixed_dt;
        started = true;
        last = now;
        controls.begin_frame(width, height, dt);
        if (recorder) recorder->frame(dt);
        engine.step(dt);
        if (sound) sound->update();
        keep_screen_awake(engine.input().keep_screen_awake);
        SDL_GL_SwapWindow(win->window);
        return true;
    }

#ifdef __EMSCRIPTEN__
    static constexpr bool open_sound_at_once = false, web_page = true;
#else
    static constexpr bool open_sound_at_once = true, web_page = false;
#endif
    std::unique_ptr<Window> win;
    const bool offscreen;
    bool fullscreen;
    Engine engine;
    SceneRenderer scene;
    UiRenderer ui;
    UiWalker walker;
    TestAdOverlay ad;
    Controls controls;
    const float render_scale;
    const bool view_capped;  // the scale was chosen for a software renderer, not by the player
    static constexpr float software_view_short_side = 360.0f;
    std::unique_ptr<Sound> sound;
    std::unique_ptr<Recorder> recorder;  // --record
    int width = 0, height = 0, window_width = 0, window_height = 0;
    std::unique_ptr<Offscreen> target;
    FrameReadout readout;
    Notice notice;
    int browser_failures = 0;
    // The 3D view at `render_scale`, scaled up under the UI, which is drawn at the window's.
    std::unique_ptr<Offscreen> view;
    Stretch stretch;
    int view_width = 0, view_height = 0;
    std::uint64_t drawing_allocations = 0;  // made while drawing, for the benchmark's figures
    bool started = false;
    std::chrono::steady_clock::time_point last;
};

}  // namespace

namespace {

// The display, the window and its GL context, with the 3D view's scale chosen for them; null
// (and `code` set) when there is none to play on.
std::unique_ptr<Window> open_display(const DesktopOptions& o, bool offscreen, float& render_scale, int& code,
                                     std::ostream& err) {
    code = 3;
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
        return nullptr;
    }
    auto win = std::make_unique<Window>();
#ifdef __EMSCRIPTEN__
    // A page's canvas keeps the first context's settings, so the scale, and with it whether the
    // canvas is multisampled, is decided before the context (from a scratch canvas's renderer).
    render_scale = choose_render_scale(o);
    win->window = open_window(o, offscreen, render_scale < 1.0f);
#else
    // Mesa told to render in software: the lean window at once, not a second one after the
    // first context has named its renderer (a window and context more before the first frame).
    const char* software = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    const bool software_asked = o.render_scale <= 0.0f && software && *software && std::string(software) != "0";
    win->window = open_window(o, offscreen, software_asked || (o.render_scale > 0.0f && o.render_scale < 1.0f));
#endif
    if (!win->window) {
        err << "citystrike: cannot open a window: " << SDL_GetError() << "\n";
        return nullptr;
    }
    win->context = SDL_GL_CreateContext(win->window);
    if (!win->context) {
        err << "citystrike: no OpenGL 3.3 context: " << SDL_GetError() << "\n";
        return nullptr;
    }
    // A scaled-down 3D view is drawn offscreen, with its own depth, and stretched onto the window:
    // multisampling a software renderer's every pixel four times is what the lower scale saves,
    // and a window with a depth buffer keeps the stretch off the renderer's fast path. Such a
    // window opens again without either.
#ifndef __EMSCRIPTEN__
    render_scale = choose_render_scale(o);
#endif
    int samples = 0, depth_bits = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &samples);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth_bits);
    // (And a lean window guessed wrong, on a renderer that draws the view at full scale into
    // it, opens again with its depth and multisampling.)
    const bool lean = render_scale < 1.0f;
    if (lean ? (samples > 0 || depth_bits > 0) : depth_bits == 0) {
        SDL_GL_DeleteContext(win->context);
        SDL_DestroyWindow(win->window);
        win->context = nullptr;
        win->window = open_window(o, offscreen, lean);
        win->context = win->window ? SDL_GL_CreateContext(win->window) : nullptr;
        if (!win->context) {
            err << "citystrike: cannot open a window: " << SDL_GetError() << "\n";
            return nullptr;
        }
    }
    SDL_GL_SetSwapInterval(offscreen ? 0 : 1);
    if (!offscreen) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    code = 0;
    return win;
}

// What the engine starts with: the store, and a seed that a window prints so a run can be
// played again.
EngineOptions engine_options(const DesktopOptions& o, bool offscreen, std::ostream& err) {
    EngineOptions eo;
    eo.campaign = o.campaign;
    eo.asset_dir = asset_dir();
    eo.store_path = !o.store.empty() ? o.store : offscreen ? ":memory:" : default_store_path(err);
    eo.headless = offscreen;  // a screenshot or benchmark opens no web pages
#ifndef __EMSCRIPTEN__
    eo.can_quit = !offscreen;  // a page is closed by its browser, never by the game
#endif
    if (o.seed) {
        eo.seed = *o.seed;
    } else if (!offscreen) {
        std::random_device device;
        eo.seed = (std::uint64_t{device()} << 32) | device();
        err << "citystrike: random seed " << eo.seed << " (--seed " << eo.seed << " plays with it again)\n";
    }
    return eo;
}

// A session on its first scene, after the sim script of a screenshot or benchmark; null (and
// `code` set) when it cannot start.
std::unique_ptr<Session> open_session(const DesktopOptions& o, int& code, std::ostream& out, std::ostream& err) {
    const bool offscreen = !o.screenshot.empty() || o.bench_frames > 0;
    float render_scale = 1.0f;
    auto win = open_display(o, offscreen, render_scale, code, err);
    if (!win) return nullptr;
    const EngineOptions eo = engine_options(o, offscreen, err);
    auto session = std::make_unique<Session>(o, eo, std::move(win), render_scale, err);
    Engine& engine = session->engine;
    if (!o.record.empty()) {
        session->recorder = std::make_unique<Recorder>(o.record);
        session->recorder->start(engine, eo.seed, session->width, session->height);
        session->controls.set_recorder(session->recorder.get());
    }
    std::string first = o.scene;
    if (first.empty()) first = engine.assets().campaign().scenes.front().first;
    engine.load_scene_now(first);
    if (!o.sim_script.empty()) {
        std::ifstream script(o.sim_script);
        if (!script) {
            err << "citystrike: cannot read " << printable(o.sim_script) << "\n";
            code = 2;
            return nullptr;
        }
        if ((code = run_sim_script(engine, fixed_dt, script, out, err)) != 0) return nullptr;
    }
    return session;
}

int take_screenshot(Session& session, const DesktopOptions& o, std::ostream& out, std::ostream& err) {
    Engine& engine = session.engine;
    const int frames = o.frames >= 0 ? o.frames : o.sim_script.empty() ? 60 : 0;
    for (int i = 0; i < frames; ++i) engine.step(fixed_dt);
    if (!save_screenshot(o.screenshot, session.width, session.height, err)) return 1;
    out << "screenshot " << o.screenshot << ": " << session.width << "x" << session.height << ", scene "
        << engine.scene_name() << ", " << engine.frame_count() << " frames\n";
    return 0;
}

int run_bench(Session& session, const DesktopOptions& o, std::ostream& out) {
    Engine& engine = session.engine;
    const int width = session.width, height = session.height;
    // Past the start, and long enough for what grows to a scene's steady size to have grown:
    // bolts live 2 s (Bullet's solver arrays grow with the most bodies seen), the ad
    // services ask for their ads once they are up.
    for (int i = 0; i < 240; ++i) engine.step(fixed_dt);
    const std::uint64_t allocations_before = heap_allocations();
    session.drawing_allocations = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < o.bench_frames; ++i) engine.step(fixed_dt);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double allocations =
        static_cast<double>(heap_allocations() - allocations_before) / static_cast<double>(o.bench_frames);
    out << std::fixed << std::setprecision(2) << "scene " << engine.scene_name() << ", " << width << "x" << height
        << ", " << o.bench_frames << " frames: " << (o.bench_frames / seconds) << " frames per second, "
        << (seconds * 1000.0 / o.bench_frames) << " ms per frame, " << allocations << " heap allocations per frame ("
        << static_cast<double>(session.drawing_allocations) / static_cast<double>(o.bench_frames) << " while drawing), "
        << session.scene.draw_calls() << " 3D draw calls for " << session.scene.drawn_objects() << " objects, "
        << session.scene.triangles() << " triangles (" << session.scene.culled_objects()
        << " shapes outside the view left out), 3D view at " << session.view_scale() << "\n";
    const FloorTimes floor = time_the_floor(width, height, std::min(o.bench_frames, 200));
    out << "floor at " << width << "x" << height << ": clear " << floor.clear_ms
        << " ms, clear and one full-screen triangle " << floor.triangle_ms << " ms\n";
    return 0;
}

// Play: a frame per display refresh until the player quits. The desktop loops here; the page
// hands the same frame to the browser, which calls it once per animation frame for the page's
// life (the session outlives run_desktop there).
int play(std::unique_ptr<Session> session, const DesktopOptions& o, std::ostream& out, std::ostream& err) {
#ifdef __EMSCRIPTEN__
    // The page never ends its loop: a recording is marked and saved from the page instead
    // (web_set_recorder).
    (void)err;
    (void)out;
    struct Run {
        DesktopOptions options;
        std::unique_ptr<Session> session;
    };
    auto* run = new Run{o, std::move(session)};
    web_set_recorder(run->session->recorder.get());
    emscripten_set_main_loop_arg(
        [](void* arg) {
            auto* r = static_cast<Run*>(arg);
            try {
                web_before_frame(r->session->engine, r->session->win->window);
                r->session->frame(r->options);
                web_after_frame(r->session->engine, r->session->walker);
            } catch (const std::exception& e) {
                emscripten_cancel_main_loop();
                web_stopped(e.what());
            }
        },
        run, 0, 0);
#else
    for (int frames = 0; session->frame(o);) {
        // Start-up timing: the line goes out once the first frame has been handed to the display.
        if (++frames == 1 && o.quit_after_frames > 0) out << "first frame shown" << std::endl;
        if (o.quit_after_frames > 0 && frames >= o.quit_after_frames) break;
    }
    if (session->recorder) {
        session->recorder->finish(session->engine);
        err << "citystrike: the session is in " << session->recorder->path() << " ('citystrike sim "
            << session->recorder->path() << "' plays it again)\n";
    }
#endif
    return 0;
}

}  // namespace

int run_desktop(const DesktopOptions& o, std::ostream& out, std::ostream& err) {
    try {
        int code = 0;
        auto session = open_session(o, code, out, err);
        if (!session) return code;
        if (!o.screenshot.empty()) return take_screenshot(*session, o, out, err);
        if (o.bench_frames > 0) return run_bench(*session, o, out);
        return play(std::move(session), o, out, err);
    } catch (const std::exception& e) {
        err << "citystrike: " << printable(e.what()) << "\n";
        return 1;
    }
}

}  // namespace cs::desktop
