#pragma once

#include <string>

struct SDL_Window;

namespace cs {
class Engine;
class UiWalker;
}  // namespace cs

namespace cs::desktop {

class Recorder;

// The progress file in the browser: a folder kept in the site's IndexedDB, read back before
// the first frame and written back after each save.
std::string web_progress_file();

// Around each animation frame: the window follows the page's size (a turned phone, a resized
// browser, full screen); after the frame, a save is written through to the browser's storage,
// and `walker` (the frame's UI layout) answers the page's taps on the full-screen button.
void web_before_frame(Engine& engine, SDL_Window* window);
void web_after_frame(Engine& engine, UiWalker& walker);

// The session's recording (the page opened with ?record), or none: what the page itself does to
// the game (its insets, its full-screen switch, a hidden page's pause) is written to it too.
void web_set_recorder(Recorder* recorder);

// The renderer behind the browser's WebGL, as a scratch canvas tells it (the unmasked name
// where the browser gives it), so that a software one can be told before the game's context.
std::string web_renderer_name();

// The game stopped on an error: the page says so instead of freezing on the last frame.
void web_stopped(const char* why);

}  // namespace cs::desktop
