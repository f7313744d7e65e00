/*
 * Turns the program's arguments into one CommandLine value that says what to do: print a text,
 * refuse, run the headless sim, validate the assets or open the desktop window. The first argument
 * picks the reader, and each reader walks its options from left to right. Small helpers parse the
 * values and throw on bad ones; the readers catch that and return a refusal, so bad option values
 * come back as data and not as exceptions. Checks that involve several options run after the loop,
 * so the order of the options does not matter to them.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "platform/core/Compat.h"
#include "platform/core/Log.h"
#include "platform/services/AdSettings.h"

#ifndef CITYSTRIKE_VERSION
// Used when the build defines no version, so that --version still prints something.
#define CITYSTRIKE_VERSION "0"
#endif

namespace cs {

namespace {

// Printed by --help and added to every refusal, those of the sim and validate commands included.
// The limits in it are written by hand, such as 0.25 to 1 for --render-scale, so a changed check
// needs its text changed here too.
const char* usage =
    "usage:\n"
    "  citystrike [--campaign NAME] [--store PATH] [--scene NAME] [--fullscreen] [--window WxH]\n"
    "             [--seed N] [--record FILE]\n"
    "      plays in a window (progress in $XDG_DATA_HOME/citystrike/progress.db or\n"
    "      ~/.local/share/citystrike/progress.db; --store :memory: keeps none); without --campaign\n"
    "      the game starts in the mission kind last chosen in the main menu, at first hero; the\n"
    "      random seed is new each run and printed, --seed N plays with that one; --record FILE\n"
    "      writes the session as a sim script that 'citystrike sim FILE' plays to the same end\n"
    "  citystrike --screenshot FILE [--frames N] [--sim SCRIPT] [--debug-view] [--scene NAME]\n"
    "             [--window WxH] [...]\n"
    "      runs the sim commands in SCRIPT, then N frames (default 60 without a script, else 0),\n"
    "      and writes the last frame to FILE as a PNG; --debug-view shows the debug lines (F3)\n"
    "  citystrike --bench-frames N [--sim SCRIPT] [--scene NAME] [--window WxH] [...]\n"
    "      renders N frames and prints frames per second, milliseconds and heap allocations\n"
    "      per frame\n"
    "  citystrike --sim SCRIPT [...]\n"
    "      runs the sim commands in SCRIPT, then plays on in the window from where they leave\n"
    "      the game (what they hold stays held until the player lets it go)\n"
    "  citystrike --quit-after-frames N [...]\n"
    "      plays N frames in the window and quits; prints a line when the first is shown\n"
    "  citystrike sim [--campaign NAME] [--store PATH] [--seed N] [--dt SECONDS] [--scene NAME]\n"
    "                 [--screen WxH] [--assets DIR] [--ads KEY=VALUE]... [SCRIPT]\n"
    "      runs the game headless, driven by the commands in SCRIPT (or standard input);\n"
    "      'citystrike sim --help' tells more\n"
    "  citystrike validate [--assets DIR]\n"
    "      checks every campaign, scene, template, clip, controller and resource template\n"
    "  any window: --render-scale S (0.25 to 1) draws the 3D view at S times the window's\n"
    "      resolution, the UI sharp on top; by default 1, or on a software renderer 0.5 with\n"
    "      the view's short side at most 360 pixels\n"
    "  citystrike --help | --version\n"
    "in the window: WASD fly, E/Q rise and sink, drag or arrows turn, hold Space to fire,\n"
    "F or the right mouse button fires the hero's eye ray, Esc back or pause, F11 full screen,\n"
    "F3 debug lines; a rescue vehicle drives on W/S or the up and down arrows, steers on A/D\n"
    "or left and right, brakes on Space\n";

// Shown only by `sim --help`, with the list of script commands after it. The 10 given for --dt is
// plain text, while the check uses kMaxSimDt; change them together.
const char* sim_usage =
    "usage: citystrike sim [OPTION]... [SCRIPT]\n"
    "runs the game headless, driven by the commands in SCRIPT (or standard input), one a line\n"
    "  --campaign NAME   the campaign to play (default hero)\n"
    "  --store PATH      the progress file (default :memory:, which keeps nothing)\n"
    "  --seed N          the random source's seed (default 1)\n"
    "  --dt SECONDS      unscaled time per frame, above 0 and at most 10 (default 1/60)\n"
    "  --scene NAME      the scene to start in (default the campaign's first)\n"
    "  --screen WxH      the screen's size in pixels, for UI layout and touches (default 1280x720)\n"
    "  --assets DIR      another assets folder\n"
    "  --ads KEY=VALUE   how the simulated ad services behave, over assets/settings/ads.json\n"
    "                    (e.g. --ads video.init=fail --ads network.load_seconds=2); repeatable\n"
    "  --help            this text\n"
    "exit code: 0 every command held; 1 an expect or until failed, or a scene, template or campaign\n"
    "failed its checks (as 'citystrike validate' reports it); 2 a malformed script or option\n";

// The value after the option at `i`, which moves past it.
const std::string& option_value(const std::vector<std::string>& args, std::size_t& i) {
    // A value is whatever comes next, even if it looks like an option: `--scene --seed` asks for a
    // scene named "--seed". Only the end of the arguments counts as a missing value.
    if (i + 1 >= args.size()) throw std::invalid_argument(args[i] + " needs a value");
    // The reference points into `args`, so it stays valid as long as the caller's vector does.
    // Moving `i` makes the loop's own increment land on the argument after the value.
    return args[++i];
}

// Only the reason goes through printable(), since it may quote arguments; the usage has line
// breaks of its own that must stay.
CommandLine refuse(const std::string& why) {
    CommandLine c;
    c.action = CommandLine::Action::refuse;
    c.text = "citystrike: " + printable(why) + "\n" + usage;
    return c;
}

CommandLine print(std::string text) {
    CommandLine c;
    c.action = CommandLine::Action::print;
    c.text = std::move(text);
    return c;
}

// A whole number from 0 up; stoull alone would take "-1" for the largest one.
std::uint64_t seed_value(const std::string& text) {
    // stoull throws when there are no digits or the number does not fit in 64 bits, and the
    // readers turn both into a refusal. It also stops quietly at the first other character:
    // "12abc" leaves `used` at 2 of 5, which the comparison below catches.
    std::size_t used = 0;
    const std::uint64_t v = text.empty() || text[0] == '-' ? throw std::invalid_argument("--seed takes a whole number")
                                                           : std::stoull(text, &used);
    if (used != text.size()) throw std::invalid_argument("--seed takes a whole number");
    return v;
}

// The whole text as a number: std::stod alone takes "0.5junk" for 0.5 and "1/64" for 1. NaN and
// infinity pass here and fail each option's range.
double number_value(const std::string& text, const std::string& what) {
    double v = 0.0;
    const auto r = compat::parse_double(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size())
        throw std::invalid_argument(what + " takes a decimal number, got \"" + text + "\"");
    return v;
}

// A whole number from `low` to `high`, the range said when it is outside.
int whole_value(const std::string& text, const std::string& what, int low, int high) {
    // Parsed as long long, wider than the int returned, so a value such as 3000000000 is read in
    // full and reported as out of range.
    long long v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // A number too long even for long long still has all its digits consumed, so it passes this
    // test and gets the range message below. "12x" stops at the x and is refused here as no whole
    // number.
    if (text.empty() || r.ptr != text.data() + text.size() ||
        (r.ec != std::errc() && r.ec != std::errc::result_out_of_range))
        throw std::invalid_argument(what + " takes a whole number, got \"" + text + "\"");
    // The overflow test comes first because from_chars leaves `v` at 0 then, which says nothing
    // about the text.
    if (r.ec == std::errc::result_out_of_range || v < low || v > high)
        throw std::invalid_argument(what + " must be from " + std::to_string(low) + " to " + std::to_string(high) +
                                    ", got " + text);
    // Both limits are ints and `v` lies between them, so the cast loses nothing.
    return static_cast<int>(v);
}

// An empty name would give SQLite a temporary file that keeps nothing, silently.
const std::string& store_value(const std::string& text) {
    if (text.empty()) throw std::invalid_argument("--store needs a file (or :memory: to keep nothing)");
    return text;
}

// WIDTHxHEIGHT for `option`, from 160x120 to 8192x8192.
std::pair<int, int> screen_size(const std::string& size, const std::string& option) {
    // Splits at the first x: "1280x720" gives "1280" and "720". A second x, as in "1280x720x2",
    // stays in the height and fails there as no whole number.
    const auto x = size.find('x');
    if (x == std::string::npos) throw std::invalid_argument(option + " takes WIDTHxHEIGHT, e.g. 1280x720");
    try {
        return {whole_value(size.substr(0, x), "the width", 160, 8192),
                whole_value(size.substr(x + 1), "the height", 120, 8192)};
    } catch (const std::invalid_argument&) {
        // Replaces the message about one side with one that names the option and shows the whole
        // size, whichever side was wrong.
        throw std::invalid_argument(option + " must be between 160x120 and 8192x8192, got " + size);
    }
}

// Reads the arguments after `sim`. A repeated option overwrites its earlier value, except --ads,
// which adds to a list; one argument without a leading dash is the script.
CommandLine read_sim(const std::vector<std::string>& args) {
    CommandLine c;
    c.action = CommandLine::Action::sim;
    SimOptions& options = c.sim;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A reference to the option itself, so it still names the option after value() has moved
        // `i` on.
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& { return option_value(args, i); };
        try {
            // Returns at once, so arguments after --help are not looked at, while a bad one before
            // it has already been refused.
            if (a == "--help" || a == "-h") {
                std::ostringstream help;
                help << sim_usage;
                write_sim_commands(help);
                return print(help.str());
            } else if (a == "--campaign")
                options.campaign = value();
            else if (a == "--store")
                options.store = store_value(value());
            else if (a == "--seed")
                options.seed = seed_value(value());
            else if (a == "--dt")
                options.dt = number_value(value(), "--dt");
            else if (a == "--scene")
                options.scene = value();
            else if (a == "--screen") {
                const auto [w, h] = screen_size(value(), "--screen");
                options.screen_width = w;
                options.screen_height = h;
            } else if (a == "--assets")
                options.asset_dir = value();
            else if (a == "--ads") {
                const std::string setting = value();
                // Splits at the first equals sign, so the value may contain more of them: "a=b=c"
                // gives key "a" and text "b=c". An empty value passes here and is left to
                // set_text; an empty key is refused.
                const auto eq = setting.find('=');
                if (eq == std::string::npos || eq == 0) return refuse("--ads wants KEY=VALUE, got " + setting);
                const std::string key = setting.substr(0, eq);
                const std::string text = setting.substr(eq + 1);
                try {
                    // Tried on a throwaway AdSettings, whose result is dropped; the pair itself is
                    // kept as text for the run.
                    AdSettings{}.set_text(key, text);  // a bad key or value stops here, before the run
                } catch (const std::invalid_argument& e) {
                    return refuse("--ads " + setting + ": " + e.what());
                }
                // Pairs stay in the order given, with repeated keys kept.
                options.ads.emplace_back(key, text);
            } else if (!a.empty() && a[0] == '-')
                return refuse("unknown option " + a);
            else if (c.sim_script.empty())
                c.sim_script = a;
            else
                return refuse("one script at most");
        } catch (const std::exception& e) {
            // Catches what the value helpers throw, the missing value of option_value and the
            // out_of_range of stoull included.
            return refuse(std::string("bad option value: ") + e.what());
        }
    }
    // Checked once after the loop, so only the last --dt counts: `--dt 0 --dt 1` is accepted.
    if (!(options.dt > 0.0 && options.dt <= kMaxSimDt))  // NaN fails this too
        return refuse("--dt must be above 0 and at most " + std::to_string(static_cast<int>(kMaxSimDt)) + " seconds");
    return c;
}

// Frame counts: a run of a million frames is hours of software rendering, more than any use.
constexpr int kMaxFrames = 1'000'000;

// Reads all the arguments, the first included, and leaves the action at its default, the same as
// for a start without arguments. There is no script argument here: a word that is neither an
// option nor an option's value is refused.
CommandLine read_desktop(const std::vector<std::string>& args) {
    CommandLine c;
    desktop::DesktopOptions& options = c.desktop;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& { return option_value(args, i); };
        try {
            if (a == "--campaign")
                options.campaign = value();
            else if (a == "--store")
                options.store = store_value(value());
            else if (a == "--scene")
                options.scene = value();
            else if (a == "--fullscreen")
                options.fullscreen = true;
            else if (a == "--screenshot")
                options.screenshot = value();
            else if (a == "--frames")
                options.frames = whole_value(value(), "--frames", 1, kMaxFrames);
            else if (a == "--sim")
                options.sim_script = value();
            else if (a == "--debug-view")
                options.debug_view = true;
            else if (a == "--seed")
                options.seed = seed_value(value());
            else if (a == "--record")
                options.record = value();
            else if (a == "--quit-after-frames")
                options.quit_after_frames = whole_value(value(), "--quit-after-frames", 1, kMaxFrames);
            else if (a == "--bench-frames")
                options.bench_frames = whole_value(value(), "--bench-frames", 1, kMaxFrames);
            else if (a == "--render-scale") {
                // Compared after the conversion to float, the form that is kept. The negated test
                // also refuses NaN, for which both comparisons are false.
                options.render_scale = static_cast<float>(number_value(value(), "--render-scale"));
                if (!(options.render_scale >= 0.25f && options.render_scale <= 1.0f))
                    throw std::invalid_argument("--render-scale takes a number from 0.25 to 1");
            } else if (a == "--window") {
                const auto [w, h] = screen_size(value(), "--window");
                options.width = w;
                options.height = h;
            } else
                return refuse("unknown option " + a);
        } catch (const std::exception& e) {
            return refuse(std::string("bad option value: ") + e.what());
        }
    }
    // From here on, an empty text or a count of 0 means that the option was not given.
    if (!options.screenshot.empty() && options.bench_frames > 0)
        return refuse("--screenshot and --bench-frames do not go together");
    // A screenshot or a bench run has its own number of frames, so a second limit is refused
    // rather than ranked against it.
    if (options.quit_after_frames > 0 && (!options.screenshot.empty() || options.bench_frames > 0))
        return refuse("--quit-after-frames is for a played window: not with --screenshot or --bench-frames");
    // --seed, --campaign and --store may go with --record; the options refused here would start
    // the session elsewhere or drive it other than by play.
    if (!options.record.empty() && (!options.screenshot.empty() || options.bench_frames > 0 || !options.scene.empty() ||
                                    !options.sim_script.empty()))
        return refuse(
            "--record writes a played session from the first scene: not with --screenshot, --bench-frames, --scene or "
            "--sim");
    return c;
}

}  // namespace

// The entry point; `all` holds the arguments without the program's name. Help and version are
// recognised only in first place: `--seed 1 --help` goes to the desktop reader, which refuses
// --help as unknown.
CommandLine read_command_line(const std::vector<std::string>& all) {
    // Without arguments the default CommandLine is returned; this also keeps front() below from
    // being called on an empty vector.
    if (all.empty()) return {};
    const std::string& command = all.front();
    // The sim and validate commands get the arguments without their own name.
    std::vector<std::string> args(all.begin() + 1, all.end());
    if (command == "--help" || command == "-h") return print(usage);
    if (command == "--version") return print(std::string("citystrike ") + CITYSTRIKE_VERSION + "\n");
    if (command == "sim") return read_sim(args);
    if (command == "validate") {
        CommandLine c;
        c.action = CommandLine::Action::validate;
        c.asset_dir = CITYSTRIKE_ASSET_DIR;
        // Takes exactly the option and its folder. `validate --assets` alone, or anything extra,
        // falls to the refusal, and no arguments keep the built-in folder.
        if (args.size() == 2 && args[0] == "--assets")
            c.asset_dir = args[1];
        else if (!args.empty())
            return refuse("validate takes --assets DIR at most");
        return c;
    }
    // Passes `all`, not `args`, because the first argument is itself an option here. An empty
    // first argument fails the test and is refused as an unknown command.
    if (!command.empty() && command[0] == '-') return read_desktop(all);
    return refuse("unknown command " + command);
}

}  // namespace cs
