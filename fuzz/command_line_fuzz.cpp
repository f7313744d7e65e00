// The command line on any arguments (the bytes split at each NUL): read as main() reads it,
// then checked for what every reading must keep. A sim run starts as asked, with its store
// kept in memory and no script; nothing opens a window or writes a file.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Sim.h"
#include "platform/core/Log.h"

namespace {

// Past this, more arguments only repeat what fewer show.
constexpr std::size_t kMaxArgs = 64;

[[noreturn]] void broken(const char* what, const std::string& text) {
    std::fprintf(stderr, "command line: %s: %s\n", what, text.substr(0, 300).c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    std::vector<std::string> args;
    const char* p = reinterpret_cast<const char*>(data);
    const char* end = p + size;
    while (p < end && args.size() < kMaxArgs) {
        const char* nul = static_cast<const char*>(std::memchr(p, '\0', static_cast<std::size_t>(end - p)));
        const char* stop = nul ? nul : end;
        args.emplace_back(p, stop);
        p = nul ? nul + 1 : end;
    }
    const cs::CommandLine c = cs::read_command_line(args);
    using Action = cs::CommandLine::Action;
    switch (c.action) {
        case Action::refuse: {
            // The reason is one line that the arguments cannot break or stretch.
            const std::string why = c.text.substr(0, c.text.find('\n'));
            if (why.size() > cs::kMaxLineBytes + 100) broken("a refusal line longer than a line", why);
            for (const unsigned char ch : why)
                if (ch < 0x20 || ch == 0x7f) broken("a control character in a refusal", why);
            if (c.text.find("usage:") == std::string::npos) broken("a refusal without the usage", c.text);
            break;
        }
        case Action::print:
            if (c.text.empty()) broken("nothing to print", c.text);
            break;
        case Action::sim: {
            const cs::SimOptions& o = c.sim;
            if (!(o.dt > 0 && o.dt <= cs::kMaxSimDt)) broken("a frame time out of range", std::to_string(o.dt));
            if (o.store.empty()) broken("an empty store name", "");
            if (o.screen_width < 160 || o.screen_height < 120 || o.screen_width > 8192 || o.screen_height > 8192)
                broken("a screen out of range", std::to_string(o.screen_width) + "x" + std::to_string(o.screen_height));
            cs::SimOptions run = o;
            run.store = ":memory:";
            std::istringstream script;
            std::ostringstream out, err;
            const int code = cs::run_sim(run, script, out, err);
            if (code != 0 && code != 1 && code != 2) broken("an exit code outside 0, 1 and 2", err.str());
            break;
        }
        case Action::desktop: {
            const auto& o = c.desktop;
            if (o.frames == 0 || o.frames > 1'000'000 || o.bench_frames < 0 || o.bench_frames > 1'000'000)
                broken("a frame count out of range", std::to_string(o.frames) + " " + std::to_string(o.bench_frames));
            if (!(o.render_scale == 0 || (o.render_scale >= 0.25f && o.render_scale <= 1)))
                broken("a render scale out of range", std::to_string(o.render_scale));
            if (!o.screenshot.empty() && o.bench_frames > 0) broken("a screenshot and timed frames at once", "");
            break;
        }
        case Action::validate:
            if (c.asset_dir.empty()) broken("no assets folder to validate", "");
            break;
    }
    return 0;
}
