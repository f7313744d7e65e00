#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace cs::desktop {

struct DesktopOptions {
    std::string campaign;  // empty: the one the store keeps, else hero
    std::string store;     // empty: the default file (or no file for screenshots and benchmarks)
    std::string scene;     // empty: scene-list position 0
    bool fullscreen = false;
    int width = 1280, height = 720;
    std::string screenshot;     // a PNG written after `frames` frames instead of playing
    int frames = -1;            // unset: 60, or none after a script
    int bench_frames = 0;       // frames timed instead of playing
    int quit_after_frames = 0;  // a played window quits after this many frames (0: when the player quits)
    std::string sim_script;     // sim commands run before the screenshot or the timed frames
    bool debug_view = false;    // start with the development view (F3) on
    float render_scale = 0;     // the 3D view's resolution against the window's; 0: 1, or 0.5 on software GL
    // The random source's seed; unset: a new one each time the window opens (and printed, so
    // that a run can be played again), 1 for screenshots and benchmarks, as in the sim.
    std::optional<std::uint64_t> seed;
    std::string record;  // a file the session is written to as a sim script that plays it again
};

// The default progress file (see default_progress_file); a note about the environment goes
// to `err`.
std::string default_store_path(std::ostream& err);

// Opens the window and plays, or takes a screenshot or times frames. Returns the exit code;
// 3 when there is no display to open a window on.
int run_desktop(const DesktopOptions& options, std::ostream& out, std::ostream& err);

}  // namespace cs::desktop
