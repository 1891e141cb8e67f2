/*
 * Checks which links LinkOpener accepts and what it starts for them. The first two tests call its
 * static functions with tables of input, so no process runs. The others use a fixture that puts a
 * small shell script first on PATH. Each test opens links, waits for the child process where one
 * may have started, and then compares the file the script wrote, the list of opened URLs or the
 * log with what it expects.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/services/LinkOpener.h"
#include "tests/support/ChildProgram.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStore = "https://store.example.com/apps/details?id=";

TEST(LinkOpenerTest, ApplicationIds) {
    struct Case {
        const char* id;
        bool valid;
    } cases[] = {
        {"com.example.game", true},
        {"com.Example_2.Game_x", true},
        {"a.b", true},
        {"game", false},                 // one segment
        {"com..game", false},            // empty segment
        {".com.game", false},
        {"com.game.", false},
        {"1com.game", false},            // segment starting with a digit
        {"com._game", false},            // ... or an underscore
        {"com.ex-ample", false},
        {"com.example;rm -rf ~", false},
        {"com.example&referrer=x", false},
        {"com.example/../x", false},
        {"com.ex\xC3\xA9mple", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(LinkOpener::isValidApplicationId(c.id), c.valid) << c.id;
    // The limit counts the whole id: "a." plus 253 letters is exactly 255 characters and passes,
    // and one more letter makes 256 and fails.
    EXPECT_TRUE(LinkOpener::isValidApplicationId("a." + std::string(253, 'b')));
    EXPECT_FALSE(LinkOpener::isValidApplicationId("a." + std::string(254, 'b')));  // longer than 255
}

TEST(LinkOpenerTest, WhatEachLinkOpensAs) {
    struct Case {
        std::string link;
        std::string opensAs;  // empty: refused
    } cases[] = {
        {"https://www.example.com/privacy.html", "https://www.example.com/privacy.html"},
        {"http://example.com/a?b=c&d=$(e)", "http://example.com/a?b=c&d=$(e)"},
        {"market://details?id=com.example.game", std::string(kStore) + "com.example.game"},
        {"market://details?id=game", ""},
        {"market://details?id=com.example.game&hl=en", ""},
        {"market://details?id=", ""},
        {"market://search?q=pub:Example", ""},
        {"MARKET://details?id=com.example.game", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"intent://scan/#Intent;scheme=zxing;end", ""},
        {"ftp://example.com/file", ""},
        {"https://exa mple.com/", ""},
        {"https://example.com/\nsecond line", ""},
        {"-https://example.com", ""},
        {"https://example.com/" + std::string(3000, 'a'), ""},
        {"", ""},
    };
    // The three result fields must agree: an accepted link has a URL and no reason, and a refused
    // one has a reason and an empty URL. An empty opensAs therefore checks all three.
    for (const auto& c : cases) {
        auto r = LinkOpener::resolve(c.link, kStore);
        EXPECT_EQ(r.accepted, !c.opensAs.empty()) << c.link;
        EXPECT_EQ(r.browserUrl, c.opensAs) << c.link;
        EXPECT_EQ(r.reason.empty(), r.accepted) << c.link;
    }
    // A well-formed market link is still refused when the store address it would be appended to is
    // empty or is only a scheme.
    EXPECT_FALSE(LinkOpener::resolve("market://details?id=com.example.game", "").accepted);
    EXPECT_FALSE(LinkOpener::resolve("market://details?id=com.example.game", "store:").accepted);
}

// A fake opener first on PATH that writes its arguments, one per line, to $OPENER_RECORD.
struct FakeOpener : ::testing::Test {
    // One folder per test: ctest runs the tests of this file in parallel.
    fs::path dir = fs::path(SEA_BINARY_DIR) / "fake_opener" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::path record = dir / "argv.txt";
    // getenv returns null for an unset variable, and building a std::string from null is
    // undefined, hence the test before the copy.
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";

    // Clearing the folder first matters because tests treat the existence of the record as proof
    // that the opener ran. A file left by an earlier run would break that.
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::path script = dir / "xdg-open";
        // The script writes to a .tmp file and renames it, so the record appears under its final
        // name only when complete. The first line is $0, which shows which program was found. The
        // ofstream is a temporary, so the script is flushed and closed before the next statement.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > \"$OPENER_RECORD.tmp\"\n"
                                 "mv \"$OPENER_RECORD.tmp\" \"$OPENER_RECORD\"\n";
        // Gives the script its execute bit, without which it could not be started by name.
        fs::permissions(script, fs::perms::owner_all);
        setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
        setenv("OPENER_RECORD", record.c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        unsetenv("OPENER_RECORD");
    }
    // Returns an empty list when the record does not exist, since reading from a stream that
    // failed to open ends the loop at once. An argument that contained a newline would come back
    // as several entries.
    std::vector<std::string> recorded() {
        std::vector<std::string> lines;
        std::ifstream in(record);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
};

TEST_F(FakeOpener, UrlReachesTheOpenerAsOneArgumentWithNoShell) {
    LinkOpener opener(kStore);
    // Characters a shell would act on: none may be interpreted.
    std::string url = "https://example.com/a;touch${IFS}" + (dir / "pwned").string() + "&b=$(id)|`id`'\"";
    ASSERT_TRUE(opener.open(url));
    // The script runs in another process, so its record may be read only after this wait succeeds.
    ASSERT_TRUE(opener.waitForOpeners(10));
    auto argv = recorded();
    // Two entries means the program name plus one argument. Splitting the URL at any point would
    // give more, and the ASSERT also guards the indexing below.
    ASSERT_EQ(argv.size(), 2u);
    EXPECT_EQ(fs::path(argv[0]).filename(), "xdg-open");
    EXPECT_EQ(argv[1], url);
    // This file would exist if a shell had run the touch command embedded in the URL.
    EXPECT_FALSE(fs::exists(dir / "pwned"));

    // The second run replaces the record instead of appending to it, so entry 1 now belongs to
    // this link. The child receives the store URL, not the market link.
    ASSERT_TRUE(opener.open("market://details?id=com.example.game"));
    ASSERT_TRUE(opener.waitForOpeners(10));
    EXPECT_EQ(recorded().at(1), std::string(kStore) + "com.example.game");
    EXPECT_EQ(opener.opened().back(), std::string(kStore) + "com.example.game");
}

TEST_F(FakeOpener, RefusedLinkLogsOneLineAndStartsNothing) {
    LinkOpener opener(kStore);
    LogCapture log;
    // The id fails on its space and on its control character. The log must show the latter as '?',
    // so that a link cannot put raw control bytes into the log.
    EXPECT_FALSE(opener.open("market://details?id=not valid\x01"));
    // With nothing started there is nothing to wait for, and the call still reports success.
    EXPECT_TRUE(opener.waitForOpeners(1));
    EXPECT_FALSE(fs::exists(record));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].text,
              "LinkOpener: refused link \"market://details?id=not valid?\": not a valid application id");
    EXPECT_TRUE(opener.opened().empty());
}

TEST_F(FakeOpener, MissingOpenerIsOneLogLine) {
    // A non-empty text means a failed start cannot be observed in this environment, so the test is
    // skipped with that text as its reason.
    if (const std::string hidden = hiddenSpawnFailure(); !hidden.empty()) GTEST_SKIP() << hidden;
    LogCapture log;
    // The second constructor argument replaces the default program name. Since no such program
    // exists, open itself must return false, not a later wait.
    LinkOpener missing(kStore, "no-such-opener-program");
    EXPECT_FALSE(missing.open("https://example.com/"));
    EXPECT_EQ(log.count("LinkOpener: could not start no-such-opener-program", true), 1);
}

TEST_F(FakeOpener, RecordOnlyModeStartsNothing) {
    LinkOpener recordOnly(kStore);
    // With launching off, a valid link still counts as opened and is added to opened(), but no
    // child runs and so no record appears.
    recordOnly.setLaunch(false);
    EXPECT_TRUE(recordOnly.open("https://example.com/x"));
    EXPECT_TRUE(recordOnly.waitForOpeners(1));
    EXPECT_FALSE(fs::exists(record));
    EXPECT_EQ(recordOnly.opened(), (std::vector<std::string>{"https://example.com/x"}));
}

}  // namespace
}  // namespace eng::test
