#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/store/SqlitePreferences.h"

namespace eng::test {
namespace {

// What a key should read as, by either type.
struct Expect {
    std::string key;
    bool has;
    std::int32_t asInt;
    float asFloat;  // NaN: expect NaN
};

void checkReads(const Preferences& p, const std::vector<Expect>& expected, const char* when) {
    for (const Expect& e : expected) {
        SCOPED_TRACE(std::string(when) + ", key \"" + e.key + "\"");
        EXPECT_EQ(p.hasKey(e.key), e.has);
        EXPECT_EQ(p.getInt(e.key), e.asInt);
        float f = p.getFloat(e.key);
        if (std::isnan(e.asFloat)) EXPECT_TRUE(std::isnan(f));
        else {
            EXPECT_EQ(f, e.asFloat);
            EXPECT_EQ(std::signbit(f), std::signbit(e.asFloat));
        }
    }
}

TEST(SqlitePreferences, TypesAndAbsentKeysNowAndAfterReopen) {
    using Limits = std::numeric_limits<std::int32_t>;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::string injection = "x'); DROP TABLE prefs; --";
    const std::string withNul("a\0b", 3);
    const std::string longKey(2000, 'k');

    TempFolder tmp;
    std::vector<Expect> expected;
    {
        SqlitePreferences prefs(tmp.path());
        ASSERT_TRUE(prefs.persistent());
        prefs.setInt("ToatlEarning", 550);
        prefs.setInt("speed", 3);
        prefs.setFloat("speed", 2.5f);  // the later type wins
        prefs.setFloat("Steering", 1.0f);
        prefs.setInt("Steering", 1);
        prefs.setInt("min", Limits::min());
        prefs.setInt("max", Limits::max());
        prefs.setFloat("nan", nan);
        prefs.setFloat("inf", -inf);
        prefs.setFloat("tiny", FLT_TRUE_MIN);
        prefs.setFloat("negzero", -0.0f);
        prefs.setFloat("big", FLT_MAX);
        prefs.setFloat("third", 1.0f / 3.0f);  // must not come back as a double rounding
        prefs.setInt("", 7);
        prefs.setInt(injection, 8);
        prefs.setInt(withNul, 9);
        prefs.setInt("M\xc3\xbcnze", 10);
        prefs.setInt(longKey, 11);

        expected = {
            {"ToatlEarning", true, 550, 0.0f},
            {"toatlearning", false, 0, 0.0f},  // keys are case-sensitive
            {"speed", true, 0, 2.5f},  // read as the other type: 0, as if absent
            {"Speed", false, 0, 0.0f},
            {"Steering", true, 1, 0.0f},
            {"min", true, Limits::min(), 0.0f},
            {"max", true, Limits::max(), 0.0f},
            {"nan", true, 0, nan},
            {"inf", true, 0, -inf},
            {"tiny", true, 0, FLT_TRUE_MIN},
            {"negzero", true, 0, -0.0f},
            {"big", true, 0, FLT_MAX},
            {"third", true, 0, 1.0f / 3.0f},
            {"", true, 7, 0.0f},
            {injection, true, 8, 0.0f},
            {withNul, true, 9, 0.0f},
            {"a", false, 0, 0.0f},  // the key cut at its NUL is another key
            {"M\xc3\xbcnze", true, 10, 0.0f},
            {longKey, true, 11, 0.0f},
            {"never", false, 0, 0.0f},
        };
        checkReads(prefs, expected, "before any commit");  // reads see writes at once
        prefs.commit();
        checkReads(prefs, expected, "right after commit");
    }
    SqlitePreferences reopened(tmp.path());
    checkReads(reopened, expected, "after reopening");
    RawDb raw(reopened.databasePath());
    long present = std::count_if(expected.begin(), expected.end(), [](const Expect& e) { return e.has; });
    EXPECT_EQ(raw.text("SELECT count(*) FROM prefs"), std::to_string(present));  // no stray rows
}

TEST(SqlitePreferences, CommitNeverWaitsForTheDisk) {
    TempFolder tmp;
    SqlitePreferences prefs(tmp.path());
    std::atomic<int> transactions{0};
    prefs.setWrittenListener([&](std::uint64_t) { ++transactions; });
    prefs.setInt("frame", 0);
    ASSERT_TRUE(prefs.flushNow());
    transactions = 0;

    // Another process holds the write lock: the writer thread is stuck behind it.
    RawDb other(prefs.databasePath());
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    for (int frame = 1; frame <= 200; ++frame) {
        for (int i = 0; i < 10; ++i) prefs.setFloat("speed", static_cast<float>(frame) + 0.5f * static_cast<float>(i));
        prefs.setInt("frame", frame);
        prefs.commit();  // would hang here if the frame waited for the file
        EXPECT_EQ(prefs.getInt("frame"), frame);
    }
    EXPECT_EQ(prefs.writtenSerial(), 1u);  // nothing after the first frame got through
    EXPECT_EQ(prefs.committedSerial(), 201u);
    ASSERT_TRUE(other.exec("COMMIT"));

    ASSERT_TRUE(prefs.flushNow());
    EXPECT_EQ(prefs.writtenSerial(), 201u);
    // The first blocked frame, then everything that queued up behind it, merged.
    EXPECT_LE(transactions.load(), 2);
    EXPECT_EQ(other.text("SELECT value FROM prefs WHERE key = 'frame'"), "200");
    EXPECT_EQ(other.text("SELECT value FROM prefs WHERE key = 'speed'"), "204.5");  // the frame's last write
}

// Writing the value a key holds changes nothing, so the frame's commit has nothing to store; a
// write of another type or other bits (0 against -0) is a change, and so is a key's first write.
TEST(SqlitePreferences, WritingTheHeldValueIsNoChange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    using Write = std::function<void(Preferences&)>;
    struct Case {
        const char* name;
        Write first;  // committed and stored
        Write again;  // then this, and the frame's commit
        bool changes;
    };
    const std::vector<Case> cases = {
        {"same int", [](Preferences& p) { p.setInt("k", 3); }, [](Preferences& p) { p.setInt("k", 3); }, false},
        {"same float", [](Preferences& p) { p.setFloat("k", 2.5f); }, [](Preferences& p) { p.setFloat("k", 2.5f); }, false},
        {"NaN again", [=](Preferences& p) { p.setFloat("k", nan); }, [=](Preferences& p) { p.setFloat("k", nan); }, false},
        {"the stars of a frame",
         [](Preferences& p) { p.setInt("OneStars", 1); p.setInt("TwoStars", 1); p.setInt("ThreeStars", 0); },
         [](Preferences& p) { p.setInt("OneStars", 1); p.setInt("TwoStars", 1); p.setInt("ThreeStars", 0); }, false},
        {"there and back in one frame", [](Preferences& p) { p.setInt("k", 3); },
         [](Preferences& p) { p.setInt("k", 4); p.setInt("k", 3); }, true},
        {"zero to minus zero", [](Preferences& p) { p.setFloat("k", 0.0f); }, [](Preferences& p) { p.setFloat("k", -0.0f); }, true},
        {"int 0 to float 0", [](Preferences& p) { p.setInt("k", 0); }, [](Preferences& p) { p.setFloat("k", 0.0f); }, true},
        {"a new key holding 0", [](Preferences& p) { p.setInt("k", 1); }, [](Preferences& p) { p.setInt("other", 0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        SqlitePreferences prefs(tmp.path());
        ASSERT_TRUE(prefs.persistent());
        std::atomic<int> transactions{0};
        prefs.setWrittenListener([&](std::uint64_t) { ++transactions; });
        c.first(prefs);
        ASSERT_TRUE(prefs.flushNow());
        const std::uint64_t before = prefs.committedSerial();
        transactions = 0;
        c.again(prefs);
        ASSERT_TRUE(prefs.flushNow());
        EXPECT_EQ(prefs.committedSerial() != before, c.changes);
        EXPECT_EQ(transactions.load(), c.changes ? 1 : 0);
    }

    // What a frame undid before its commit is stored as it ends, not as it went.
    TempFolder tmp;
    {
        SqlitePreferences prefs(tmp.path());
        prefs.setInt("k", 3);
        ASSERT_TRUE(prefs.flushNow());
        prefs.setInt("k", 4);
        prefs.setInt("k", 3);
        prefs.setFloat("z", -0.0f);
    }
    RawDb raw(tmp.path() + "/prefs.db");
    EXPECT_EQ(raw.text("SELECT value FROM prefs WHERE key = 'k'"), "3");
    SqlitePreferences reopened(tmp.path());
    EXPECT_TRUE(std::signbit(reopened.getFloat("z")));
}

TEST(SqlitePreferences, FailedSaveIsLoggedOnceAndRetriedWithNothingLost) {
    TempFolder tmp;
    auto prefs = std::make_unique<SqlitePreferences>(tmp.path());
    prefs->setInt("LevelSuccess", 1);
    ASSERT_TRUE(prefs->flushNow());

    RawDb other(prefs->databasePath());
    ASSERT_TRUE(other.exec("DROP TABLE prefs"));  // every save fails from here on
    LogCapture log;
    prefs->setInt("LevelSuccess", 0);
    prefs->setInt("TimesUp", 2);
    EXPECT_FALSE(prefs->flushNow());
    prefs->setInt("UnlockedLevels", 4);
    EXPECT_FALSE(prefs->flushNow());
    EXPECT_EQ(log.count("Preferences: cannot save to", true), 1);  // not one per frame
    EXPECT_EQ(prefs->getInt("TimesUp"), 2);  // the game goes on with the values in memory

    ASSERT_TRUE(other.exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                           "WITHOUT ROWID"));
    EXPECT_TRUE(prefs->flushNow());  // retries what failed even with nothing new
    EXPECT_EQ(log.count("works again", true), 1);
    prefs.reset();

    SqlitePreferences reopened(tmp.path());
    EXPECT_EQ(reopened.getInt("LevelSuccess"), 0);
    EXPECT_EQ(reopened.getInt("TimesUp"), 2);
    EXPECT_EQ(reopened.getInt("UnlockedLevels"), 4);
}

TEST(SqlitePreferences, AStoreThatCannotBeWrittenAtLaunchIsOpenedOnceItCan) {
    TempFolder tmp;
    const std::string folder = tmp / "data";
    {
        // A file in the folder's place refuses the store at launch, as a full disk does.
        ASSERT_TRUE(Files::writeAtomic(folder, "in the way"));
        LogCapture log;
        SqlitePreferences prefs(folder);
        EXPECT_FALSE(prefs.persistent());
        prefs.setInt("ToatlEarning", 500);
        prefs.setFloat("Volume", 0.5f);
        for (int i = 0; i < 2 * SqlitePreferences::kRetryCommits; ++i) prefs.commit();
        EXPECT_FALSE(prefs.persistent());
        EXPECT_EQ(log.entries().size(), 1u) << "retries that fail say nothing more";

        ASSERT_EQ(::unlink(folder.c_str()), 0);  // the space comes back
        prefs.setInt("LevelSuccess", 3);
        for (int i = 0; i < SqlitePreferences::kRetryCommits && !prefs.persistent(); ++i) prefs.commit();
        EXPECT_TRUE(prefs.persistent());
        prefs.setInt("TimesUp", 1);
        EXPECT_TRUE(prefs.flushNow());
        EXPECT_EQ(log.count("can be written again; 3 values kept in memory meanwhile are stored", true), 1);
        EXPECT_EQ(prefs.getInt("ToatlEarning"), 500);
    }
    SqlitePreferences reopened(folder);
    EXPECT_TRUE(reopened.persistent());
    EXPECT_EQ(reopened.getInt("ToatlEarning"), 500);
    EXPECT_EQ(reopened.getFloat("Volume"), 0.5f);
    EXPECT_EQ(reopened.getInt("LevelSuccess"), 3);
    EXPECT_EQ(reopened.getInt("TimesUp"), 1);
}


}  // namespace
}  // namespace eng::test
