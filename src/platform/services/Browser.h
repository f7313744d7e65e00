#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace cs {

class Log;

// Opens web addresses in the system's browser. Only http and https addresses are opened, and
// the opener is started directly with the address as its one argument, never through a shell,
// so no address can run a command. Headless runs record and log what would have opened.
class Browser {
public:
    // `opener`: the program that hands an address to the browser, looked up on PATH.
    Browser(Log& log, bool headless, std::string opener = "xdg-open");

    // True when the address was handed to the opener (or recorded, headless).
    bool open(const std::string& url);
    // Every address opened or recorded, as handed over.
    const std::vector<std::string>& opened() const { return opened_; }
    // How many hand-overs failed so far: no opener to start, or one that gave up (no browser).
    // A front-end that sees it grow tells the player, who otherwise sees nothing happen.
    int failures() const { return failures_->load(); }

    // An http or https address with a host, free of control characters.
    static bool is_web_address(const std::string& url);
    // The address as handed over: spaces become %20, which every browser reads the same way.
    static std::string encode_spaces(const std::string& url);

private:
    Log& log_;
    bool headless_;
    std::string opener_;
    std::vector<std::string> opened_;
    // Shared with the thread that waits for the opener, which may outlive the browser.
    std::shared_ptr<std::atomic<int>> failures_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace cs
