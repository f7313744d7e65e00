#include "platform/services/Browser.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstring>
#include <thread>

#include "platform/core/Log.h"

#ifdef __EMSCRIPTEN__
// In a browser the page opens the address in a new tab, cut off from the game's page.
// clang-format off
EM_JS(void, open_in_new_tab, (const char* url), {
    window.open(UTF8ToString(url), '_blank', 'noopener');
});
// clang-format on
#else
extern char** environ;
#endif

namespace cs {

namespace {

// A refused address comes from a settings file: its control characters are shown escaped, so
// that a newline in it cannot start a log line of its own.
std::string printable(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < ' ' || u == 0x7f || c == '\\') {
            out += "\\x";
            out += digits[u >> 4];
            out += digits[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

Browser::Browser(Log& log, bool headless, std::string opener)
    : log_(log), headless_(headless), opener_(std::move(opener)) {}

bool Browser::is_web_address(const std::string& url) {
    auto scheme_length = [&]() -> std::size_t {
        for (const char* prefix : {"http://", "https://"}) {
            const std::size_t n = std::strlen(prefix);
            if (url.size() > n && std::equal(prefix, prefix + n, url.begin(), [](char a, char b) {
                    return a == std::tolower(static_cast<unsigned char>(b));
                }))
                return n;
        }
        return 0;
    };
    const std::size_t host = scheme_length();
    if (host == 0 || url[host] == '/') return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < ' ' || u == 0x7f;
    });
}

std::string Browser::encode_spaces(const std::string& url) {
    std::string out;
    out.reserve(url.size());
    for (char c : url) {
        if (c == ' ')
            out += "%20";
        else
            out += c;
    }
    return out;
}

bool Browser::open(const std::string& url) {
    if (!is_web_address(url)) {
        log_.write("browser: refused to open \"" + printable(url) + "\": not an http or https address");
        return false;
    }
    const std::string address = encode_spaces(url);
    opened_.push_back(address);
    log_.write("browser: open " + address);
    if (headless_) return true;
#ifdef __EMSCRIPTEN__
    open_in_new_tab(address.c_str());
    return true;
#else
    std::string program = opener_;
    std::string arg = address;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ); error != 0) {
        log_.write("browser: could not start " + opener_ + ": " + std::strerror(error));
        ++*failures_;
        return false;
    }
    // The opener returns once it has handed over; reap it off the main loop so that it
    // neither blocks a frame nor stays behind as a zombie. A failing exit means no browser took it.
    std::thread([pid, failures = failures_] {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) ++*failures;
    }).detach();
    return true;
#endif
}

}  // namespace cs
