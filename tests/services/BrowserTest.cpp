/*
 * Checks which addresses are accepted, how they are written to the log and how they reach the
 * program that opens them. open() tells whether the address was accepted and, when not headless,
 * whether the opener started; an opener that starts and then gives up shows only later, in
 * failures(). Headless browsers start nothing and keep what they accepted in opened(). The other
 * tests use small shell scripts as openers and wait for the file such a script writes.
 */
#include "platform/services/Browser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/core/Log.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

TEST(Browser, refuses_what_is_not_an_http_or_https_address) {
    // Besides other schemes, these have no host, hold control characters or a space in the host,
    // or have a malformed port or host. With an @, the part before it is user information and the
    // host is what follows, so the address would lead somewhere other than it seems to.
    const char* refused[] = {
        "",
        "ftp://example.org/file",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "mailto:someone@example.org",
        "http://",
        "https:///etc/passwd",
        "-https://example.org",
        "https://example.org/\nrm -rf ~",
        "https://example.org/\x7f",
        "httpx://example.org",
        "https://?",
        "https://@",
        "https:// evil",
        "https://trusted.example@evil.example/",
        "https://example.org:80x/",
        "https://.example.org/",
    };
    Log log;
    Browser browser(log, true);
    for (const char* url : refused) {
        EXPECT_FALSE(browser.open(url)) << url;
        // The last line is at next_index() - 1, and rfind with position 0 tests only whether the
        // line starts with the text.
        EXPECT_EQ(log.line(log.next_index() - 1).rfind("browser: refused to open", 0), 0u) << url;
    }
    EXPECT_TRUE(browser.opened().empty());
    // Written out raw, the newline would start a second line that looks like a real entry. It is
    // logged as \x0a, and a backslash as \x5c, so an escape cannot be confused with text from the
    // address.
    browser.open("https://example.org/\nbrowser: open https://forged.example\\");
    EXPECT_EQ(log.line(log.next_index() - 1),
              "browser: refused to open \"https://example.org/\\x0abrowser: open https://forged.example\\x5c\": "
              "not an http or https address");
}

TEST(Browser, headless_records_and_logs_without_opening) {
    Log log;
    // The opener does not exist, so success here shows that headless mode does not try to start
    // it.
    Browser browser(log, true, "/nonexistent/opener");
    EXPECT_TRUE(browser.open("HTTPS://Example.org/a b"));
    EXPECT_TRUE(browser.open("http://example.org/"));
    ASSERT_EQ(browser.opened().size(), 2u);
    EXPECT_EQ(browser.opened()[0], "HTTPS://Example.org/a%20b");
    EXPECT_EQ(log.line(log.next_index() - 1), "browser: open http://example.org/");
}

// A real opener, a script that writes down the arguments it was given.
class BrowserOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/browser-test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
        opener_ = dir_ / "opener";
        // The script writes to a temporary name and then renames it. A rename within one folder
        // happens in one go, so once "args" exists it is complete.
        std::ofstream(opener_) << "#!/bin/sh\n"
                               << "{ printf '%s\\n' \"$#\"; printf '%s' \"$1\"; } > '" << (dir_ / "args.tmp").string()
                               << "'\nmv '" << (dir_ / "args.tmp").string() << "' '" << (dir_ / "args").string()
                               << "'\n";
        chmod(opener_.c_str(), 0755);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // What the opener wrote: its argument count, a newline, its first argument.
    std::string wait_for_args() const {
        // Waits at most 500 * 10 ms, about five seconds. If the file never comes the result is
        // empty and the caller's comparison fails, instead of the test hanging.
        for (int i = 0; i < 500 && !fs::exists(dir_ / "args"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(dir_ / "args");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
    fs::path opener_;
};

TEST_F(BrowserOpenerTest, shell_characters_reach_the_opener_as_one_argument) {
    // Each touch in the address would create this file if a shell ever interpreted it.
    const std::string marker = (dir_ / "pwned").string();
    const std::string url =
        "https://example.org/a b;touch " + marker + "&x=$(touch " + marker + ")`touch " + marker + "`|cat '\"";
    Log log;
    Browser browser(log, false, opener_.string());
    ASSERT_TRUE(browser.open(url));
    // The leading 1 is the argument count: spaces and quotes did not split the address.
    EXPECT_EQ(wait_for_args(), "1\n" + Browser::encode_spaces(url));
    EXPECT_FALSE(fs::exists(marker)) << "no part of the address ran as a command";
}

TEST_F(BrowserOpenerTest, the_opener_inherits_no_descriptor_of_the_game) {
    // Rewriting the existing script keeps its permissions, so it can still be executed.
    std::ofstream(opener_) << "#!/bin/sh\nls /proc/self/fd > '" << (dir_ / "fds.tmp").string() << "'\nmv '"
                           << (dir_ / "fds.tmp").string() << "' '" << (dir_ / "args").string() << "'\n";
    // fopen in mode "r" does not mark the descriptor close-on-exec, so it would show up in the
    // script's list unless the browser keeps it back.
    std::FILE* open_file = std::fopen(opener_.c_str(), "r");  // one the game holds open, as it holds its font
    ASSERT_NE(open_file, nullptr);
    Log log;
    Browser browser(log, false, opener_.string());
    ASSERT_TRUE(browser.open("https://example.org/"));
    std::string fds = wait_for_args();
    std::fclose(open_file);
    // 0 to 2, and the one ls opens to list them.
    EXPECT_EQ(fds, "0\n1\n2\n3\n");
}

TEST_F(BrowserOpenerTest, a_missing_opener_is_logged) {
    Log log;
    Browser browser(log, false, (dir_ / "no-such-opener").string());
    EXPECT_FALSE(browser.open("https://example.org/"));
    EXPECT_EQ(log.line(log.next_index() - 1).rfind("browser: could not start", 0), 0u);
    EXPECT_EQ(browser.failures(), 1) << "the front-end tells the player";
}

TEST_F(BrowserOpenerTest, an_opener_that_finds_no_browser_counts_as_a_failure) {
    const fs::path giving_up = dir_ / "no-browser";
    std::ofstream(giving_up) << "#!/bin/sh\nexit 3\n";
    chmod(giving_up.c_str(), 0755);
    Log log;
    Browser fine(log, false, opener_.string());
    Browser failing(log, false, giving_up.string());
    EXPECT_TRUE(fine.open("https://example.org/"));
    // Starting the script succeeded, so open() returns true; the exit code 3 is known only once it
    // has ended, which is why the count is polled below.
    EXPECT_TRUE(failing.open("https://example.org/"));
    wait_for_args();
    for (int i = 0; i < 500 && failing.failures() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(failing.failures(), 1);
    EXPECT_EQ(fine.failures(), 0);
}

}  // namespace
}  // namespace cs
