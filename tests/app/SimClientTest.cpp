// The sim client as other programs drive it: exit codes, error lines, printed queries.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "platform/store/ProgressStore.h"

namespace {

// What one finished run of the program left behind: its exit code, and the text it printed.
struct SimRun {
    int code;
    std::string out;
};

// Runs `citystrike sim` on a script, capturing standard output and error together.
SimRun sim(const std::string& script, const std::string& options = "--scene GamePlay") {
    // One file per run: ctest runs the tests of this file in parallel processes.
    static int runs = 0;
    // The process id separates parallel test processes, and the counter separates runs within one
    // process, since several tests start the sim more than once.
    const std::string path =
        testing::TempDir() + "citystrike-sim-" + std::to_string(getpid()) + "-" + std::to_string(runs++) + ".sim";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the child process opens it.
    std::ofstream(path) << script;
    // The shell splits the options into arguments, so a caller can pass several in one string, and
    // 2>&1 puts error lines into the same pipe as the printed queries.
    const std::string command = std::string(CITYSTRIKE_BINARY) + " sim " + options + " " + path + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    // The pipe is read to its end before pclose, which waits for the child and returns its wait
    // status; WEXITSTATUS then extracts the exit code from that status.
    const int status = pclose(pipe);
    return {WEXITSTATUS(status), out};
}

// Exit code 0 means the script ran and its checks held, 1 that a well-formed command or check
// failed in the running game, and 2 that the script itself is wrong. Pressing Resume while it
// cannot be pressed gives 1, but pressing a path with no object gives 2.
TEST(SimClient, exit_codes_tell_a_failed_check_from_a_malformed_script) {
    struct Case {
        const char* script;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {"frames 1\nexpect @GameManager GameManager.time == 180\n", 0, ""},
        {"frames 1\n# comment\n\nexpect @GameManager GameManager.time == 181\n", 1,
         "error: line 4: expected @GameManager GameManager.time == 181, but @GameManager GameManager.time = 180"},
        {"until timescale == 0 within 0.5\n", 1, "error: line 1: until timescale == 0: not within 0.5 s"},
        {"expect log nothing like this\n", 1, "error: line 1: no log line \"nothing like this\""},
        {"press Canvas/PausePanel/Resume\n", 1, "error: line 1: \"Canvas/PausePanel/Resume\" cannot be pressed now"},
        {"fly away\n", 2, "error: line 1: unknown command or query \"fly away\""},
        {"frames many\n", 2, "error: line 1: expected a frame count"},
        {"@Nope Nope.field\n", 2, "error: line 1: unknown type \"Nope\""},
        {"@GameManager GameManager.nothing\n", 2, "error: line 1: GameManager has no field \"nothing\""},
        {"press Canvas/NoSuchButton\n", 2, "error: line 1: no object at \"Canvas/NoSuchButton\""},
        {"set @GameManager GameManager.time \"soon\"\n", 2, "GameManager.time: expected an int"},
        {"call @GameManager GameManager.OnPause 3\n", 2, "GameManager.OnPause takes no argument"},
        {"seconds nan\n", 2, "error: line 1: expected seconds, got \"nan\""},
        {"seconds inf\n", 2, "error: line 1: expected seconds, got \"inf\""},
        {"seconds 1e30\n", 2, "error: line 1: seconds must be from 0 to 86400, got 1e30"},
        {"until timescale == 0 within nan\n", 2, "error: line 1: expected seconds, got \"nan\""},
        {"frames -5\n", 2, "error: line 1: a frame count is from 0 to"},
        {"move Superman nan 0 0\n", 2, "error: line 1: expected X, got \"nan\""},
        {"expect text Canvas/ScoreText == \"\xff\"\n", 1, "error: line 1: expected text Canvas/ScoreText == "},
        // Lines of blanks other than spaces and tabs are empty lines, not a command.
        {"\v\n\f\n \v\f\t\r\nexpect scene == GamePlay\n", 0, ""},
        // Floats past float's range would be kept as infinity.
        {"move Superman 1e300 0 0\n", 2, "error: line 1: X is beyond a float's range, got 1e300"},
        {"pref set speed float -1e39\n", 2, "error: line 1: a float is beyond a float's range, got -1e39"},
        {"set @GameManager GameManager.Health 1e300\n", 2,
         "GameManager.Health: expected a number within a float's range"},
        {"touch 1 tap 10 10\n", 2, "error: line 1: usage: touch ID down|move|up X Y"},
        {"touch 1 down 1281 10\n", 2, "error: line 1: (1281, 10) is off the 1280x720 screen"},
        {"touch one down 1 1\n", 2, "error: line 1: expected a finger id, got \"one\""},
        {"touch 1 down 1 nan\n", 2, "error: line 1: expected Y, got \"nan\""},
        {"restart\n", 2, "error: line 1: restart needs --store FILE"},
        {"safearea 0 0 -1 0\n", 2, "error: line 1: RIGHT is a width in pixels, 0 or more, got -1"},
        {"safearea 700 0 600 0\n", 2, "error: line 1: the safe area leaves nothing of the 1280x720 screen"},
        {"safearea 0 0 40\n", 2, "error: line 1: usage: safearea LEFT TOP RIGHT BOTTOM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const SimRun r = sim(c.script);
        EXPECT_EQ(r.code, c.code) << r.out;
        // Only a fragment of the output has to match, so a case can leave out the parts of a
        // message it doesn't care about.
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
}

// The game's own command line, its output and exit code.
SimRun citystrike(const std::string& arguments) {
    // Standard input comes from /dev/null, so a program that reads it meets end of file at once
    // instead of waiting on the terminal that runs the tests.
    FILE* pipe = popen((std::string(CITYSTRIKE_BINARY) + " " + arguments + " 2>&1 </dev/null").c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    return {WEXITSTATUS(pclose(pipe)), out};
}

// A number with trailing text must be refused, not read up to the first bad character: 0.5junk is
// an error and not 0.5. Well-formed numbers outside an option's range are refused too, and the
// message repeats the value as typed. All of these are usage errors, so the exit code is 2.
TEST(SimClient, option_values_are_taken_whole_or_refused) {
    const struct {
        const char* arguments;
        const char* says;
    } cases[] = {
        {"sim --dt 1/64", "--dt takes a decimal number, got \"1/64\""},
        {"sim --dt 0.5junk", "--dt takes a decimal number, got \"0.5junk\""},
        {"sim --store ''", "--store needs a file (or :memory: to keep nothing)"},
        {"--store '' --screenshot x.png", "--store needs a file"},
        {"--screenshot x.png --frames 99999999999", "--frames must be from 1 to 1000000, got 99999999999"},
        {"--bench-frames 0", "--bench-frames must be from 1 to 1000000, got 0"},
        {"--screenshot x.png --frames 12x", "--frames takes a whole number, got \"12x\""},
        {"--window 100x100", "--window must be between 160x120 and 8192x8192, got 100x100"},
        {"--render-scale 0.5x", "--render-scale takes a decimal number, got \"0.5x\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const SimRun r = citystrike(c.arguments);
        EXPECT_EQ(r.code, 2);
        // The output is cut to 300 characters in the failure message, so that a long printout does
        // not bury the mismatch.
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out.substr(0, 300);
    }
}

// Numbers a store may hold at the top of the int range stay there, and never turn negative.
TEST(SimClient, stored_numbers_at_the_top_of_the_int_range_do_not_overflow) {
    const struct {
        const char* campaign;
        const char* script;
        const char* line;
    } cases[] = {
        {"hero",
         "pref set level int 2147483647\npref set ulevels int 2147483647\nload GamePlay\nframes 1\n"
         "call @GameManager GameManager.NextLevel\npref ulevels\npref level\n",
         "pref level = 2147483647\n"},
        {"hero",
         "pref set Coins int 2147483647\nload GamePlay\nframes 1\nset @GameManager GameManager.counter 1\n"
         "call @DestroyByContact DestroyByContact.Die\npref Coins\n",
         "pref Coins = 2147483647\n"},
        {"hostage", "pref set level int 2147483647\nload GamePlay\nframes 1\npref Level\n",
         "pref Level = 2147483647\n"},
        {"vehicle",
         "pref set TotalEarning int 2147483647\npref set Earning int 250\nload GamePlay\nframes 1\n"
         "set @PlayerTasks PlayerTasks.levelcomplete true\nframes 2\npref TotalEarning\n",
         "pref TotalEarning = 2147483647\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // The scripts set their preferences before they load GamePlay, so these options name only
        // the campaign and no starting scene.
        const SimRun r = sim(c.script, std::string("--campaign ") + c.campaign);
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
    }
}

// Whatever a script or a store holds, each line printed is one line, escaped and of bounded length.
TEST(SimClient, printed_lines_cannot_be_forged_or_stretched) {
    const std::string store = testing::TempDir() + "citystrike-sim-forge-" + std::to_string(getpid()) + ".db";
    std::remove(store.c_str());
    // The store object is a temporary, so it is destroyed at the end of this statement, before the
    // sim opens the same file.
    cs::ProgressStore(store).set_string("campaign", "x\nlog: FORGED");
    const struct {
        std::string script;
        std::string options;
        std::string shown;
    } cases[] = {
        {"\x1b]0;title\x07 now\n", "--scene GamePlay", "\"\\x1b]0;title\\x07 now\""},
        {"fly " + std::string(1 << 20, 'x') + "\n", "--scene GamePlay", "more bytes cut]\n"},
        {"frames 1\n", "--scene GamePlay --store " + store, "\"x\\nlog: FORGED\" is no campaign here"},
    };
    for (const auto& c : cases) {
        // One script is a megabyte long, so the trace shows only its first 40 characters.
        SCOPED_TRACE(c.script.substr(0, 40));
        const SimRun r = sim(c.script, c.options);
        EXPECT_NE(r.out.find(c.shown), std::string::npos) << r.out.substr(0, 2000);
        // These three checks apply to every case: no line may start with the forged log text, no
        // raw escape byte may get through, and the total must stay below 20000 bytes even for the
        // 1 << 20 character command.
        EXPECT_EQ(r.out.find("\nlog: FORGED"), std::string::npos);
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
        EXPECT_LT(r.out.size(), 20000u);
    }
    std::remove(store.c_str());
}

// All the queries share one run, since starting the program is the slow part, and the closing call
// makes the game write a log line. A missing preference or object prints as absent and leaves the
// exit code at 0, while an unknown type in a query is a script error.
TEST(SimClient, queries_print_one_line_each) {
    const SimRun r =
        sim("frames 1\nscene\ntimescale\npref Coins\npref nothing\ntext Canvas/ScoreText\nactive Canvas/PausePanel\n"
            "position Superman\nGhost GameManager.time\n@GameManager.Superman Animator.Laser\n"
            "tagged Bullet\nvolume\naudiopaused\ncall @GameManager GameManager.OnPause\n");
    EXPECT_EQ(r.code, 0) << r.out;
    // Each expected string ends in a newline, so extra text after a value fails the match. The
    // order of the lines is not checked.
    for (const char* line : {"scene GamePlay\n", "timescale = 1.0\n", "pref Coins = 800\n", "pref nothing absent\n",
                             "text Canvas/ScoreText = \"1  \"\n", "active Canvas/PausePanel = false\n",
                             "position Superman = [55.0, 12.0, 11.0]\n", "Ghost GameManager.time absent\n",
                             "@GameManager.Superman Animator.Laser = false\n", "tagged Bullet = 0\n", "volume = 1.0\n",
                             "audiopaused = false\n", "log: AdsSDK: ShowInterstitialAds skipped, no ad is loaded\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << " in\n" << r.out;
}

// Three runs share one store file, so what one run saves is what the next one starts with. The
// file is removed first because the first script presses the consent panel's button, which needs a
// store where consent has not yet been given.
TEST(SimClient, the_mission_kind_chosen_in_the_menu_is_where_the_next_run_starts) {
    const std::string store = testing::TempDir() + "citystrike-kind-" + std::to_string(getpid()) + ".db";
    std::remove(store.c_str());
    // No scene is named here, so the run goes through the opening scene and the menu as a player
    // would, and the press on the Vehicle button is what stores the choice.
    const SimRun chose =
        sim("frames 1\npress Canvas/GDPR_panel/Accept\nuntil scene == MainManu within 2.1\nframes 1\n"
            "press Canvas/MissionKinds/Vehicle\nframes 1\ncampaign\npref save\n",
            "--store " + store);
    EXPECT_EQ(chose.code, 0) << chose.out;
    EXPECT_NE(chose.out.find("campaign vehicle\n"), std::string::npos) << chose.out;
    // The second run names no campaign, so vehicle can only come from the store. The consent panel
    // must also stay hidden, which shows that the earlier acceptance was saved.
    const SimRun next =
        sim("campaign\npref campaign\nframes 1\nexpect active Canvas/GDPR_panel == false\n", "--store " + store);
    EXPECT_EQ(next.code, 0) << next.out;
    EXPECT_NE(next.out.find("campaign vehicle\n"), std::string::npos) << next.out;
    EXPECT_NE(next.out.find("pref campaign = \"vehicle\"\n"), std::string::npos) << next.out;
    // Naming a campaign starts there, and keeps the choice for the run after.
    const SimRun named = sim("campaign\npref campaign\n", "--campaign hero --store " + store);
    EXPECT_NE(named.out.find("campaign hero\n"), std::string::npos) << named.out;
    EXPECT_NE(named.out.find("pref campaign = \"vehicle\"\n"), std::string::npos) << named.out;
    std::remove(store.c_str());
}

TEST(SimClient, input_that_would_hang_or_crash_is_refused_with_a_line) {
    // A hundred thousand open brackets would exhaust the stack of a parser that recurses without a
    // limit. The reader must stop at 256 levels and report an ordinary script error, exit code 2.
    const SimRun deep = sim("set @GameManager GameManager.time " + std::string(100000, '[') + "\n");
    EXPECT_EQ(deep.code, 2);
    EXPECT_NE(deep.out.find("nested deeper than 256 levels"), std::string::npos) << deep.out.substr(0, 300);

    // NaN needs its own case because every ordered comparison with it is false, so a check written
    // only as "too small or too large" would let it through.
    for (const char* dt : {"nan", "inf", "0", "-1", "1e30"}) {
        const SimRun r = sim("frames 1\n", std::string("--scene GamePlay --dt ") + dt);
        EXPECT_EQ(r.code, 2) << dt;
        EXPECT_NE(r.out.find("--dt must be above 0 and at most 10 seconds"), std::string::npos) << r.out;
    }

    // Bytes that are not UTF-8 print replaced, and the writes before a failing line are saved.
    const std::string store = testing::TempDir() + "citystrike-sim-utf8-" + std::to_string(getpid()) + ".db";
    std::remove(store.c_str());
    // Neither ff nor fe can occur in UTF-8, so each prints as one replacement character, the bytes
    // ef bf bd. The last line fails its check on purpose, ending the run with 1 after the
    // preference has been set.
    const SimRun bad = sim("pref set who string \xff\xfe\npref who\nexpect text Canvas/ScoreText == \"\xc3\"\n",
                           "--scene GamePlay --store " + store);
    EXPECT_EQ(bad.code, 1) << bad.out;
    EXPECT_NE(bad.out.find("pref who = \"\xef\xbf\xbd\xef\xbf\xbd\"\n"), std::string::npos) << bad.out;
    // A second run reads the same store: an opening quote after the equals sign means a string was
    // saved, since a lost value would print as absent.
    const SimRun after = sim("pref who\n", "--scene GamePlay --store " + store);
    EXPECT_NE(after.out.find("pref who = \""), std::string::npos) << after.out;
    std::remove(store.c_str());
}

// A finger lands where the screen puts a button: the same HUD laid out landscape and portrait.
TEST(SimClient, touches_land_where_the_screen_lays_the_buttons_out) {
    struct Case {
        const char* screen;
        const char* fire_rect;
        const char* fire_centre;
    };
    for (const Case& c : {Case{"1280x720", "[1075.0, 515.0, 170.0, 170.0]", "1160 600"},
                          Case{"720x1280", "[515.0, 1075.0, 170.0, 170.0]", "600 1160"}}) {
        SCOPED_TRACE(c.screen);
        // The press is checked after a frame has run, but the release is expected to show at once,
        // with no frame between. The two other rect queries ask about a missing object and about
        // one outside the UI, and both must answer absent without failing the run.
        const SimRun r =
            sim(std::string("frames 1\nrect Canvas/FireButton\nrect Canvas/ScoreIcon/Nothing\n"
                            "rect Superman\ntouch 4 down ") +
                    c.fire_centre + "\nframes 1\nexpect @GameManager GameManager.fire == true\ntouch 4 up " +
                    c.fire_centre + "\nexpect @GameManager GameManager.fire == false\n",
                std::string("--scene GamePlay --screen ") + c.screen);
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find(std::string("rect Canvas/FireButton = ") + c.fire_rect + "\n"), std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("Canvas/ScoreIcon/Nothing absent\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Superman absent\n"), std::string::npos) << "no UI rectangle: " << r.out;
    }
    // A phone's notch and home bar: the HUD shrinks into what is left, and touches follow it.
    const SimRun notched =
        sim("safearea 0 0 100 60\nframes 1\nrect Canvas/FireButton\ntouch 4 down 1070 550\nframes 1\n"
            "expect @GameManager GameManager.fire == true\n",
            "--scene GamePlay");
    EXPECT_EQ(notched.code, 0) << notched.out;
    // The last digits are float rounding and are compared as text, so a change in the order of the
    // layout arithmetic can alter them without moving the button visibly.
    EXPECT_NE(notched.out.find("rect Canvas/FireButton = [992.0833, 472.0833, 155.83331, 155.83334]\n"),
              std::string::npos)
        << notched.out;
    // These cover a missing height, a size below the 160x120 minimum, a zero height and a word.
    // Each must be refused as a usage error that names the option.
    for (const char* screen : {"1280", "100x100", "1280x0", "wide"}) {
        const SimRun r = sim("frames 1\n", std::string("--scene GamePlay --screen ") + screen);
        EXPECT_EQ(r.code, 2) << screen;
        EXPECT_NE(r.out.find("--screen"), std::string::npos) << r.out;
    }
}

// Paths by tag and by active objects, and the rotation and enabled queries, on a scene of three.
TEST(SimClient, tag_and_active_paths_find_the_kth_object_in_scene_order) {
    const std::string dir = testing::TempDir() + "citystrike-sim-assets-" + std::to_string(getpid());
    std::filesystem::create_directories(dir + "/campaigns");
    std::filesystem::create_directories(dir + "/scenes");
    std::ofstream(dir + "/campaigns/test.json") << R"({"scenes": [{"name": "S", "file": "s"}]})";
    std::ofstream(dir + "/scenes/s.json") << R"({"objects": [
        {"name": "A", "tag": "T", "active": false, "components": [{"type": "Text", "text": "a"}]},
        {"name": "B", "tag": "T", "rotation": [10, 20, 30],
         "components": [{"type": "Text", "text": "b", "enabled": false}], "children": [{"name": "Child", "tag": "T"}]},
        {"name": "C", "components": [{"type": "Text", "text": "c"}]}]})";
    // The active objects tagged T are B and its child, so #T[1] is Child and #T[2] is absent; if
    // the inactive A were counted, index 2 would exist. The last line also shows that a comment
    // may follow a query after a blank.
    const SimRun r =
        sim("expect text @Text == a\nexpect text @+Text == b\nexpect text @+Text[1] == c\nexpect text #T == b\n"
            "expect position #T[1] == [0, 0, 0]\nexpect active #T/Child == true\nexpect rotation B == [10, 20, 30]\n"
            "expect enabled B Text == false\nexpect enabled A Text == true\nexpect enabled C Image == absent\n"
            "active #T[2]\nenabled B Text # a comment after a blank\n",
            "--assets " + dir + " --campaign test");
    // The program has exited by now, so the assets can go before the checks, and a failed check
    // leaves no directory behind.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("#T[2] absent\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("enabled B Text = false\n"), std::string::npos) << r.out;
}

// A broken asset at the start is the content failing its checks, as `validate` reports it: exit 1
// with the file and place, not the 2 that tells a driver its own script is at fault.
TEST(SimClient, a_broken_asset_at_the_start_exits_1_naming_file_and_place) {
    const std::string dir = testing::TempDir() + "citystrike-sim-broken-" + std::to_string(getpid());
    std::filesystem::create_directories(dir + "/campaigns");
    std::filesystem::create_directories(dir + "/scenes");
    // The campaign file is valid and stays the same for all cases, so a failure can only come from
    // the scene file rewritten in the loop.
    std::ofstream(dir + "/campaigns/test.json") << R"({"scenes": [{"name": "S", "file": "s"}]})";
    const struct {
        const char* scene;
        const char* says;
    } cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Text", "txt": "a"}]}]})",
         "scenes/s.json: /objects/0/components/0/txt: unknown field \"txt\" of Text"},
        {R"({"objects": [)", "scenes/s.json: not valid JSON"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "scenes/s.json: /objects/0/components/0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // Truncating matters because the cases share one file and differ in length: the tail of a
        // longer scene must not remain after a shorter one.
        std::ofstream(dir + "/scenes/s.json", std::ios::trunc) << c.scene;
        const SimRun r = sim("frames 1\n", "--assets " + dir + " --campaign test");
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
    std::filesystem::remove_all(dir);
}

std::string sim_help() {
    // Standard error is not redirected here, so the help counts only if it is printed to standard
    // output.
    FILE* pipe = popen((std::string(CITYSTRIKE_BINARY) + " sim --help").c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    // This has to be an EXPECT: a failing ASSERT returns without a value, which does not compile
    // in a function that returns a string.
    EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 0);
    return out;
}

TEST(SimClient, help_lists_every_option) {
    const std::string out = sim_help();
    for (const char* option : {"--campaign NAME", "--store PATH", "--seed N", "--dt SECONDS", "--scene NAME",
                               "--screen WxH", "--assets DIR", "--ads KEY=VALUE", "--help"})
        EXPECT_NE(out.find(option), std::string::npos) << option << " in\n" << out;
}

// A recorded session's top lines set the run up before its first scene, as the window's was;
// below the top, seed and campaign are refused.
TEST(SimClient, a_script_top_sets_up_the_run_as_a_recorded_session_does) {
    const SimRun r =
        sim("# recorded\nseed 18446744073709551615\ncampaign vehicle\nscreen 720x1280\n"
            "stored vehicle/level int 3\nstored \"odd key\" string \"a \\\"b\\\"\"\ntouchscreen false\n"
            "campaign\nstored vehicle/level\nstored \"odd key\"\nstored hero/level\n"
            "dt 0.5\nframes 1\nexpect pref level == 3\n",
            "");
    EXPECT_EQ(r.code, 0) << r.out;
    for (const char* line : {"campaign vehicle\n", "stored vehicle/level = 3\n", "stored odd key = \"a \\\"b\\\"\"\n",
                             "stored hero/level absent\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << " in\n" << r.out;
    const std::pair<const char*, const char*> refused[] = {
        {"frames 1\nseed 3\n", "error: line 2: seed comes at the top of a script"},
        {"frames 1\ncampaign hostage\n", "error: line 2: campaign comes at the top of a script"},
        {"seed -1\n", "error: line 1: expected a seed"},
        {"dt 0\n", "error: line 1: a frame lasts above 0"},
        {"screen 10x10\n", "error: line 1: a screen is WxH from 160x120"},
    };
    for (const auto& [script, says] : refused) {
        const SimRun bad = sim(script, "");
        EXPECT_EQ(bad.code, 2) << script << bad.out;
        EXPECT_NE(bad.out.find(says), std::string::npos) << script << bad.out;
    }
}

// The page's command tables are copied from the sim's own: a command added to one and not the
// other fails here, with the rows the page should hold.
TEST(SimClient, help_and_the_architecture_page_list_the_same_commands) {
    std::string help_rows;
    {
        std::istringstream help(sim_help());
        std::string line;
        bool listing = false;
        while (std::getline(help, line)) {
            if (line == "commands:") listing = true;
            // Once the "commands:" line has been seen, a line indented by two spaces is a command
            // row; unindented lines in between are skipped and do not end the listing.
            if (!listing || line.rfind("  ", 0) != 0) continue;
            // The usage ends at the first run of two spaces after the indent, so a usage may
            // contain single spaces but not double ones.
            const auto gap = line.find("  ", 2);
            ASSERT_NE(gap, std::string::npos) << line;
            std::string usage = line.substr(2, gap - 2);
            // A bare | would end the table cell, so down|move|up becomes down\|move\|up. The step
            // of 2 passes the new backslash and the pipe it escapes; a smaller step would find the
            // same pipe again and never finish.
            for (std::size_t i = 0; (i = usage.find('|', i)) != std::string::npos; i += 2) usage.insert(i, "\\");
            help_rows += "| `" + usage + "` | " + line.substr(line.find_first_not_of(' ', gap)) + " |\n";
        }
    }
    std::ifstream page(std::string(CITYSTRIKE_ASSET_DIR) + "/../docs/architecture.md");
    ASSERT_TRUE(page) << "docs/architecture.md";
    std::string page_rows, line;
    bool inside = false;
    // Only rows that begin with a code cell between the markers are kept, which drops table
    // headings and separator rows. The markers may appear more than once, and the rows of all such
    // sections are joined in page order.
    while (std::getline(page, line)) {
        if (line == "<!-- sim commands: begin -->")
            inside = true;
        else if (line == "<!-- sim commands: end -->")
            inside = false;
        else if (inside && line.rfind("| `", 0) == 0)
            page_rows += line + "\n";
    }
    EXPECT_EQ(page_rows, help_rows) << "docs/architecture.md's sim tables should hold:\n" << help_rows;
}

// A file that is not a database must not stop the run: the sim reports the damage, starts from an
// empty store and still exits with 0.
TEST(SimClient, what_the_store_says_while_opening_is_printed) {
    const std::string store = testing::TempDir() + "citystrike-sim-damaged-" + std::to_string(getpid()) + ".db";
    std::ofstream(store) << "not a database at all, but long enough to be looked at by SQLite";
    const SimRun r = sim("frames 1\n", "--scene GamePlay --store " + store);
    EXPECT_EQ(r.code, 0) << r.out;
    // The message is matched in two pieces, which leaves the detail in parentheses between them
    // free to vary.
    EXPECT_NE(r.out.find("log: progress store " + store + " is damaged ("), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("and started from an empty store\n"), std::string::npos) << r.out;
}

}  // namespace
