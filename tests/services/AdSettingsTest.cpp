/*
 * Checks how ad settings are combined from defaults, a JSON file and key and value overrides, and
 * how a fault in either source is reported. Most cases call the loader directly with a temporary
 * file. The last one runs the game binary through the shell and judges it by its exit status.
 */
#include "platform/services/AdSettings.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/core/Error.h"

namespace {

namespace fs = std::filesystem;

// The process id in the name keeps test processes that run side by side from overwriting each
// other's file. The given name stays at the end, so messages can be matched from "ads.json:" on.
// The caller removes the file.
std::string write_file(const std::string& name, const std::string& text) {
    const fs::path path = fs::temp_directory_path() / ("citystrike_" + std::to_string(::getpid()) + "_" + name);
    std::ofstream(path) << text;
    return path.string();
}

// Turns the exception into text that can be searched. "no error" contains none of the expected
// messages, so a load that wrongly succeeds fails the comparison.
std::string load_error(const std::string& path, const std::vector<std::pair<std::string, std::string>>& overrides) {
    try {
        cs::AdSettings::load(path, overrides);
    } catch (const cs::AssetError& e) {
        return e.what();
    }
    return "no error";
}

TEST(AdSettings, file_then_command_line_each_setting_by_key) {
    const std::string path = write_file(
        "ads.json",
        R"({"video": {"init": "fail", "load_seconds": 2}, "network": {"reward_type": "gems"}, "close_seconds": 1})");
    // The overrides win key by key: load_seconds goes from 2 to 0.25 and the reward type from
    // "gems" to "42", while init and close_seconds keep the file's values.
    const cs::AdSettings s =
        cs::AdSettings::load(path, {{"video.load_seconds", "0.25"}, {"network.reward_type", "42"}});
    EXPECT_EQ(s.video_init, cs::AdSettings::Init::fail);
    EXPECT_DOUBLE_EQ(s.video_load_seconds, 0.25);
    EXPECT_EQ(s.network_reward_type, "42") << "a text setting takes the command line as written";
    EXPECT_DOUBLE_EQ(s.close_seconds, 1.0);
    EXPECT_EQ(s.network_load, cs::AdSettings::Load::ok) << "what neither sets keeps its default";
    fs::remove(path);

    // A file that does not exist is no fault; it leaves the defaults.
    const cs::AdSettings defaults = cs::AdSettings::load("/nonexistent/ads.json", {});
    EXPECT_EQ(defaults.video_init, cs::AdSettings::Init::ready);
}

TEST(AdSettings, faults_name_the_file_or_option_and_the_key) {
    struct Case {
        const char* file;  // nullptr: no file, only the override
        std::pair<std::string, std::string> override_;
        const char* says;
    };
    const Case cases[] = {
        {R"({"video": {"init": "maybe"}})",
         {},
         "ads.json: video.init: expected one of ready, fail, never, got \"maybe\""},
        {R"({"video": {"load_seconds": -1}})",
         {},
         "ads.json: video.load_seconds: expected seconds (0 or more), got -1"},
        {R"({"video": {"colour": "red"}})", {}, "ads.json: unknown ad setting \"video.colour\""},
        {R"([1, 2])", {}, "ads.json: /: expected an object"},
        {R"({"video": )", {}, "ads.json: not valid JSON"},
        {nullptr,
         {"network.load", "sometimes"},
         "--ads network.load=sometimes: network.load: expected one of ok, fail"},
        {nullptr, {"close_seconds", "soon"}, "--ads close_seconds=soon: close_seconds: expected seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : c.override_.first);
        const std::string path = c.file ? write_file("ads.json", c.file) : "/nonexistent/ads.json";
        std::vector<std::pair<std::string, std::string>> overrides;
        // An empty key marks a case without an override; passing it on would add a setting with no
        // name.
        if (!c.override_.first.empty()) overrides.push_back(c.override_);
        const std::string error = load_error(path, overrides);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        if (c.file) fs::remove(path);
    }
}

TEST(AdSettings, sim_refuses_a_bad_ads_option_before_it_runs) {
    // In turn: a value that is not allowed, no equals sign, no key, and an unknown key.
    for (const char* option : {"video.init=maybe", "video.init", "=ready", "nothing.here=1"}) {
        SCOPED_TRACE(option);
        const std::string command =
            std::string(CITYSTRIKE_BINARY) + " sim --ads '" + option + "' </dev/null >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, and its exit code means something only if the process
        // exited by itself and was not ended by a signal.
        ASSERT_TRUE(WIFEXITED(status));
        // A shell that cannot find the binary gives 127, so 2 is not mistaken for that.
        EXPECT_EQ(WEXITSTATUS(status), 2);
    }
    // The counterpart with a good option: it exits with 0, so the refusals above come from the
    // options and not from the sim command.
    const int ok =
        std::system((std::string(CITYSTRIKE_BINARY) + " sim --ads video.init=never </dev/null >/dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(ok), 0);
}

}  // namespace
