/*
 * Writes a session as a text script, one command per line, in the order things happened. Opening
 * commands give the seed, campaign, screen size and stored values; after that, input calls add
 * lines and `frame` counts the frames between them. Nearly everything goes through `line`, which
 * first writes out the pending frame count, so each input lands after the frames that preceded it.
 * Screen, axis and similar settings are remembered and written only when they change. `mark` adds
 * expectations that a replay can be checked against.
 */
#include "app/desktop/Recorder.h"

#include <algorithm>
#include <stdexcept>
#include <variant>

#include "platform/core/Compat.h"
#include "platform/core/Time.h"
#include "platform/core/Value.h"
#include "platform/core/World.h"
#include "platform/scene/Assets.h"
#include "platform/store/ProgressStore.h"

namespace cs::desktop {

namespace {

// A token as the sim reads it back: bare when it can be, else quoted with \ before " and \.
std::string token(const std::string& text) {
    // Empty text has to be quoted, or the token would vanish from the line. Spaces, control
    // characters, quotes, # and backslashes also force quoting.
    bool plain = !text.empty();
    for (const char c : text) plain = plain && c > ' ' && c != '"' && c != '#' && c != '\\' && c != 127;
    if (plain) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        // A line break would end the command early, so it becomes a space.
        quoted += c == '\n' || c == '\r' ? ' ' : c;
    }
    return quoted + "\"";
}

// Shortest texts that read back as the same number, so the replay gets the very values.
std::string number(float v) { return compat::shortest_text(v); }
std::string number(double v) { return compat::shortest_text(v); }

// The type is written beside the value, so that an int 1 and a float 1 stay distinct on replay.
std::string stored_line(const std::string& key, const ProgressStore::Value& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return "stored " + token(key) + " int " + std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) return "stored " + token(key) + " float " + number(*f);
    return "stored " + token(key) + " string " + token(std::get<std::string>(value));
}

}  // namespace

// Any earlier file at this path is emptied. Failure to open throws here, before anything is
// recorded.
Recorder::Recorder(const std::string& path) : path_(path), out_(path, std::ios::trunc) {
    if (!out_) throw std::runtime_error("cannot write the recording " + path);
}

void Recorder::start(World& engine, std::uint64_t seed, int width, int height) {
    line("# A session recorded by citystrike --record; 'citystrike sim FILE' plays it again to the same end.");
    line("seed " + std::to_string(seed));
    line("campaign " + token(engine.assets().campaign().name));
    screen(width, height);
    for (const auto& [key, value] : engine.store().values()) line(stored_line(key, value));
}

void Recorder::screen(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width, height_ = height;
    line("screen " + std::to_string(width) + "x" + std::to_string(height));
}

void Recorder::touch_screen(bool on) {
    if (touch_screen_ == static_cast<int>(on)) return;
    touch_screen_ = on;
    line(on ? "touchscreen true" : "touchscreen false");
}

void Recorder::safe_area(float left, float top, float right, float bottom) {
    const float now[4] = {left, top, right, bottom};
    // The comparison is exact, so even a tiny change in one edge writes all four again.
    if (std::equal(now, now + 4, safe_area_)) return;
    std::copy(now, now + 4, safe_area_);
    line("safearea " + number(left) + " " + number(top) + " " + number(right) + " " + number(bottom));
}

void Recorder::full_screen_switch(bool on) {
    if (on == full_screen_switch_) return;
    full_screen_switch_ = on;
    line(on ? "fullscreenswitch true" : "fullscreenswitch false");
}

void Recorder::key(const std::string& name, bool down) { line("key " + token(name) + (down ? " down" : " up")); }

// `id` is written for fingers only; mouse lines carry just the phase and position.
void Recorder::pointer(std::int64_t id, const char* phase, float x, float y, bool finger) {
    const std::string at = std::string(phase) + " " + number(x) + " " + number(y);
    line(finger ? "touch " + std::to_string(id) + " " + at : "mouse " + at);
}

void Recorder::drag(float right, float down) { line("drag " + number(right) + " " + number(down)); }

void Recorder::axis(const std::string& name, float value) {
    const auto it = axes_.find(name);
    if (it != axes_.end() && it->second == value) return;
    // Values of 0, 0.5, 0.5, 0 give two lines, 0.5 and the final 0: the first 0 is the starting
    // state, but the return to it must be recorded.
    if (it == axes_.end() && value == 0.0f) return;  // an axis starts at 0
    axes_[name] = value;
    line("axis " + token(name) + " " + number(value));
}

void Recorder::button(const char* command, const std::string& path) { line(std::string(command) + " " + token(path)); }

void Recorder::frame(double seconds) {
    if (seconds != dt_) {
        // Frames counted so far ran at the old step, so they must be written before the new `dt`.
        // Three frames at 0.25 and one at 0.5 give "dt 0.25", "frames 3", "dt 0.5", and "frames 1"
        // once another line follows.
        flush_frames();
        dt_ = seconds;
        out_ << "dt " << number(seconds) << '\n';
    }
    ++frames_;
    out_.flush();
}

void Recorder::finish(World& engine) { mark(engine, "Where the session ended."); }

// Can be used in mid-session as well as at the end, as it only adds lines. `heading` must be a
// single line, since only its start gets the #.
void Recorder::mark(World& engine, const std::string& heading) {
    line("# " + heading);
    line("expect scene == " + token(engine.scene_name()));
    line("expect timescale == " + number(engine.time().time_scale));
    for (const auto& [key, value] : engine.store().values()) {
        std::string text;
        if (const auto* i = std::get_if<std::int32_t>(&value))
            text = std::to_string(*i);
        else if (const auto* f = std::get_if<float>(&value))
            text = number(*f);
        else
            text = Value(std::get<std::string>(value)).to_json();
        // Strings are compared in JSON form here, unlike the `stored` lines, which use `token`.
        line("expect stored " + token(key) + " == " + text);
    }
    out_.flush();
}

void Recorder::line(const std::string& text) {
    flush_frames();
    out_ << text << '\n';
}

// Runs of frames at one time are written as one line, once something else comes.
void Recorder::flush_frames() {
    if (frames_ == 0) return;
    // Written straight to the stream: `line` calls this function, and with `frames_` not yet
    // cleared the two would call each other without end.
    out_ << "frames " << frames_ << '\n';
    frames_ = 0;
    out_.flush();
}

}  // namespace cs::desktop
