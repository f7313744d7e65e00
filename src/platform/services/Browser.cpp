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

// The host part of an address: a name of letters, digits, '-' and '.', or an [IPv6] literal, with
// an optional :port; no user part, so "https://trusted@other" cannot pass for "trusted".
bool is_host(const std::string& authority) {
    std::string host = authority;
    if (const auto colon = host.rfind(':'); colon != std::string::npos && host.find(']', colon) == std::string::npos) {
        const std::string port = host.substr(colon + 1);
        if (port.empty() || port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
            return false;
        host.resize(colon);
    }
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        return std::all_of(host.begin() + 1, host.end() - 1,
                           [](unsigned char c) { return std::isxdigit(c) || c == ':' || c == '.'; });
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-') return false;
    return std::all_of(host.begin(), host.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '.'; });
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
    if (host == 0 || !is_host(url.substr(host, url.find_first_of("/?#", host) - host))) return false;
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
    // The opener gets none of the game's descriptors (the font, the store, the window's).
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    const int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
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
