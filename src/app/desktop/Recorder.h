#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <string>

namespace cs {
class World;
}

namespace cs::desktop {

// Writes a window session as a sim script (`citystrike --record FILE`): the seed, the campaign,
// the screen and the starting store at the top, then what the player did (keys, touches, the
// mouse, the buttons the shortcuts reached) with the frame times it came with, and at the end
// checks of where it stopped, so that `citystrike sim FILE` plays the same session to the same
// end. A player's bug becomes a file that shows it. Written as it goes, so a crash keeps all but
// the last frame.
class Recorder {
public:
    // Throws std::runtime_error when the file cannot be written.
    explicit Recorder(const std::string& path);

    // Before the first scene loads: the run's set-up and the store as it opened.
    void start(World& engine, std::uint64_t seed, int width, int height);
    void screen(int width, int height);  // any size change
    void touch_screen(bool on);          // when the screen starts or stops taking touches
    // The page's notch and home bar (pixels), and its own full-screen switch: only changes are written.
    void safe_area(float left, float top, float right, float bottom);
    void full_screen_switch(bool on);
    void key(const std::string& name, bool down);
    // A pointer at (x, y) pixels from the top-left corner: a finger (`id` from 0) or the mouse.
    void pointer(std::int64_t id, const char* phase, float x, float y, bool finger);
    void drag(float right, float down);
    void axis(const std::string& name, float value);  // only changes are written
    // A button a shortcut pressed: `press`, `down` or `up` on the object at `path`.
    void button(const char* command, const std::string& path);
    // One frame of `seconds`, after that frame's input.
    void frame(double seconds);
    // The checks of the end: the scene, the time scale and every stored key.
    void finish(World& engine);
    // The same checks of where the session stands now, under `heading` (the page writes them
    // when its recording is saved or the page is hidden, its loop never ending); more may follow.
    void mark(World& engine, const std::string& heading);

    const std::string& path() const { return path_; }

private:
    void line(const std::string& text);
    void flush_frames();

    std::string path_;
    std::ofstream out_;
    double dt_ = -1.0;
    long long frames_ = 0;  // frames at dt_ not yet written
    int width_ = 0, height_ = 0;
    int touch_screen_ = -1;
    bool full_screen_switch_ = false;
    float safe_area_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::map<std::string, float> axes_;
};

}  // namespace cs::desktop
