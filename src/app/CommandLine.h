#pragma once

#include <string>
#include <vector>

#include "app/Sim.h"
#include "app/desktop/Desktop.h"

namespace cs {

// What the command line asks for, read and checked without doing any of it: main() carries it
// out, and the command line's fuzz target reads any bytes through the same function.
struct CommandLine {
    enum class Action {
        desktop,   // play in a window, take a screenshot or time frames
        sim,       // run the sim on `sim_script` (empty: standard input)
        validate,  // check every asset under `asset_dir`
        print,     // print `text` to standard output (help, version) and exit 0
        refuse,    // print `text` to standard error (why, then the usage) and exit 2
    };
    Action action = Action::desktop;
    desktop::DesktopOptions desktop;
    SimOptions sim;
    std::string sim_script;
    std::string asset_dir;
    std::string text;
};

// `args` without the program's name (argv[1] on).
CommandLine read_command_line(const std::vector<std::string>& args);

}  // namespace cs
