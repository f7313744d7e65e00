#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cs {

class Engine;

// The frame time a script may ask for: above 0, at most this many seconds.
inline constexpr double kMaxSimDt = 10.0;
// The frames one command may run (`frames`, `seconds`, an `until`'s wait).
inline constexpr long long kMaxSimFrames = 10'000'000;

struct SimOptions {
    std::string campaign;  // empty: the one the store keeps, else hero
    std::string store = ":memory:";
    std::uint64_t seed = 1;
    double dt = 1.0 / 60.0;
    std::string scene;        // empty: scene-list position 0
    int screen_width = 1280;  // the screen UI layout and touches use
    int screen_height = 720;
    std::string asset_dir;
    std::vector<std::pair<std::string, std::string>> ads;  // --ads KEY=VALUE, in order
};

// Runs the game headless, driven by a script of commands (one per line). Returns the exit
// code: 0 when every command held, 1 when an expect or until failed, 2 for a malformed script.
int run_sim(const SimOptions& options, std::istream& script, std::ostream& out, std::ostream& err);

// The same commands on an engine that runs on after them (a screenshot taken after a script);
// frames advance by `dt`, at most `max_frames` for one command. Returns the exit code as
// run_sim does.
// A line of the script language for `sim --help` (the architecture page copies it, a test
// compares them), made from the tables the sim dispatches on.
struct SimCommandHelp {
    std::string_view usage;
    std::string_view effect;
    bool query;  // prints a line rather than acting
};
std::vector<SimCommandHelp> sim_command_help();
void write_sim_commands(std::ostream& out);  // as `sim --help` lists them

int run_sim_script(Engine& engine, double dt, std::istream& script, std::ostream& out, std::ostream& err,
                   long long max_frames = kMaxSimFrames);

}  // namespace cs
