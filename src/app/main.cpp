/*
 * Turns the command line into one action and its exit status: 0 for printed text, 2 for a refusal,
 * 0 or 1 for asset validation, and whatever the simulation or the desktop game returns.
 */
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/Allocator.h"
#include "app/CommandLine.h"
#include "app/Sim.h"
#include "app/Validate.h"
#include "app/desktop/Desktop.h"
#include "platform/core/Log.h"

int main(int argc, char** argv) {
    cs::keep_large_blocks_apart();
    const cs::CommandLine c = cs::read_command_line(std::vector<std::string>(argv + 1, argv + argc));
    switch (c.action) {
        case cs::CommandLine::Action::print: std::cout << c.text; return 0;
        case cs::CommandLine::Action::refuse: std::cerr << c.text; return 2;
        case cs::CommandLine::Action::validate: return cs::validate_assets(c.asset_dir, std::cout) == 0 ? 0 : 1;
        case cs::CommandLine::Action::sim: {
            // With no script named, the simulation reads standard input; a script that cannot be
            // opened ends with 2, as a refused command line does.
            if (c.sim_script.empty()) return cs::run_sim(c.sim, std::cin, std::cout, std::cerr);
            std::ifstream in(c.sim_script);
            if (!in) {
                std::cerr << "error: cannot read " << cs::printable(c.sim_script) << "\n";
                return 2;
            }
            return cs::run_sim(c.sim, in, std::cout, std::cerr);
        }
        case cs::CommandLine::Action::desktop: break;
    }
    return cs::desktop::run_desktop(c.desktop, std::cout, std::cerr);
}
