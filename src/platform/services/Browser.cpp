#include "platform/services/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"

extern char** environ;

namespace cs {

bool Browser::is_web_address(const std::string& url) {
    auto starts = [&](const char* prefix) {
        const std::string p(prefix);
        if (url.size() <= p.size()) return false;
        return std::equal(p.begin(), p.end(), url.begin(),
                          [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    if (!starts("http://") && !starts("https://")) return false;
    // No control characters or spaces: the address goes to the opener as one argument.
    return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

bool Browser::open(const std::string& url) {
    if (!is_web_address(url)) {
        log_.write("browser: refused to open \"" + url + "\": not an http or https address");
        return false;
    }
    opened_.push_back(url);
    log_.write("browser: open " + url);
    if (headless_) return true;
    // xdg-open gets the address as its only argument; posix_spawnp runs no shell.
    char opener[] = "xdg-open";
    std::string arg = url;
    char* argv[] = {opener, arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) {
        log_.write("browser: could not start xdg-open");
        return false;
    }
    // Reap it without waiting for the browser: xdg-open returns once it has handed over.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    return true;
}

}  // namespace cs
