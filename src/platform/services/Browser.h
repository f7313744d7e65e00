#pragma once

#include <string>
#include <vector>

namespace cs {

class Log;

// Opens web addresses in the system's browser. Only http and https addresses are opened, and
// the opener is started directly, never through a shell, so no address can run a command.
// Headless runs record and log what would have opened.
class Browser {
public:
    Browser(Log& log, bool headless) : log_(log), headless_(headless) {}

    // True when the address was handed to the opener (or recorded, headless).
    bool open(const std::string& url);
    const std::vector<std::string>& opened() const { return opened_; }

    static bool is_web_address(const std::string& url);

private:
    Log& log_;
    bool headless_;
    std::vector<std::string> opened_;
};

}  // namespace cs
