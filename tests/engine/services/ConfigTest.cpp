/*
 * Checks how two configuration classes turn JSON into settings and what they do with input they
 * cannot use. Both offer parse, which takes text and reports failure through its result and an
 * error string, and load, which takes a path and reports failure in the log. They fall back
 * differently: ServiceConfig returns to its built-in identifiers, while SandboxConfig ends with
 * nothing filled or ready. Broken files are written under the build folder by writeTemp, and the
 * shipped files are read from the source tree, so editing those can fail tests here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/services/ServiceConfig.h"
#include "engine/services/sandbox/SandboxConfig.h"
#include "tests/engine/JsonVariants.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

// Writes the text to a folder shared by these tests and returns its path. Files are not removed; a
// later run overwrites them. Each caller needs its own file name, since tests may run side by
// side. Binary mode keeps the bytes exactly as given.
std::string writeTemp(const std::string& name, const std::string& text) {
    fs::path p = fs::path(SEA_BINARY_DIR) / "services_config" / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
}

TEST(ServiceConfigTest, ReadsSectionsIgnoresTheUnknownAndMissingReadsEmpty) {
    ServiceConfig c;
    std::string error;
    ASSERT_TRUE(c.parse(R"({"networkA": {"appId": "a-1", "bannerUnit": "b-1", "future": {"x": 1}},
                            "networkC": {"gameId": 1234567},
                            "links": {"storePage": "market://details?id=com.example.x", "flag": true},
                            "_comment": "ignored", "list": [1, 2]})",
                        error))
        << error;
    EXPECT_EQ(c.networkAAppId(), "a-1");
    EXPECT_EQ(c.networkABannerUnit(), "b-1");
    EXPECT_EQ(c.networkCGameId(), "1234567");  // a number written without quotes
    EXPECT_EQ(c.storePageLink(), "market://details?id=com.example.x");
    // A number is turned into text, but a boolean is not: it reads as empty, and the parse as a
    // whole still succeeds.
    EXPECT_EQ(c.get("links.flag"), "");
    // defaults() does have a push.appId, so an empty value here shows that parse does not fill
    // gaps from the defaults.
    EXPECT_EQ(c.pushAppId(), "");
    EXPECT_EQ(c.descriptorUrl(), "");
}

TEST(ServiceConfigTest, BadOrMissingFileLogsOneLineAndGivesTheDefaults) {
    // Three ways to fail: JSON cut off in the middle, valid JSON whose root is not an object, and
    // a file that does not exist.
    for (const std::string& path : {writeTemp("bad.json", "{\"networkA\": "), writeTemp("array.json", "[]"),
                                    (fs::path(SEA_BINARY_DIR) / "services_config" / "missing.json").string()}) {
        LogCapture log;
        ServiceConfig c = ServiceConfig::load(path);
        EXPECT_EQ(log.count("ServiceConfig: ", true), 1) << path;
        // The game id stands for the whole set. The shipped-file test checks that its default is
        // not empty, so this does not merely compare two blanks.
        EXPECT_EQ(c.networkCGameId(), ServiceConfig::defaults().networkCGameId()) << path;
    }
}

// The identifiers exist both in the code and in the shipped file, and the two must match key by
// key. Changing one of them means changing the other.
TEST(ServiceConfigTest, ShippedFileHoldsTheBuiltInIdentifiers) {
    LogCapture log;
    ServiceConfig shipped = ServiceConfig::load(std::string(SEA_SOURCE_DIR) + "/assets/config/services.json");
    EXPECT_EQ(log.entries().size(), 0u);
    ServiceConfig d = ServiceConfig::defaults();
    for (const char* key : {"networkA.appId", "networkA.bannerUnit", "networkA.interstitialUnit", "networkA.rewardedUnit",
                            "networkA.testDevice", "networkB.appId", "networkB.signature", "networkC.gameId", "push.appId",
                            "links.storePage", "links.developerPage", "links.otherTitle", "links.privacyPolicy",
                            "links.storeWebPrefix"}) {
        // Without this a misspelt key would read as empty on both sides and pass the comparison
        // below.
        EXPECT_FALSE(d.get(key).empty()) << key;
        EXPECT_EQ(shipped.get(key), d.get(key)) << key;
    }
    // Where the promotion descriptor comes from is the build's file alone, never the code.
    EXPECT_FALSE(shipped.descriptorUrl().empty());
    EXPECT_TRUE(d.descriptorUrl().empty());
}

TEST(SandboxConfigTest, ReadsEveryKnownKey) {
    SandboxConfig c;
    std::string error;
    ASSERT_TRUE(c.parse(R"({"displaySeconds": 0,
        "networkA": {"banner": {"fill": false, "latencySeconds": 0.25, "failureMessage": "none"},
                     "reward": {"type": "gems", "amount": 2.5}},
        "networkB": {"rewardedVideo": {"fill": false}, "autoCache": false},
        "networkC": {"supported": false, "latencySeconds": 3, "defaultPlacement": "main",
                     "placements": {"main": false, "bonus": {"ready": true, "rewarded": true}}},
        "push": {"registered": false, "userId": "u"},
        "somethingElse": 1})",
                        error))
        << error;
    EXPECT_EQ(c.displaySeconds, 0);
    EXPECT_FALSE(c.aBanner.fill);
    // Exact comparison works because 0.25 and 2.5 have exact binary forms. Use such values when
    // adding cases.
    EXPECT_EQ(c.aBanner.latencySeconds, 0.25);
    EXPECT_EQ(c.aBanner.failureMessage, "none");
    EXPECT_TRUE(c.aInterstitial.fill);  // absent: default
    EXPECT_EQ(c.aRewardType, "gems");
    EXPECT_EQ(c.aRewardAmount, 2.5);
    EXPECT_FALSE(c.bRewardedVideo.fill);
    EXPECT_FALSE(c.bAutoCache);
    EXPECT_FALSE(c.cSupported);
    EXPECT_EQ(c.cDefaultPlacement, "main");
    ASSERT_EQ(c.cPlacements.size(), 2u);  // the list replaces the default placements
    // A bare boolean is short for the ready flag, while the object form can set ready and rewarded
    // apart. The size is asserted first because operator[] would add a missing placement instead
    // of failing.
    EXPECT_FALSE(c.cPlacements["main"].ready);
    EXPECT_TRUE(c.cPlacements["bonus"].rewarded);
    EXPECT_FALSE(c.pushRegistered);
    EXPECT_EQ(c.pushUserId, "u");
}

// Covers both levels: parse must refuse and leave the object as it was, and load must turn a
// refused file into a configuration where nothing fills.
TEST(SandboxConfigTest, MalformedConfigurationMeansNothingIsReady) {
    // The error is compared whole, including the dotted path to the bad value, so a change of
    // wording in the parser has to be made here too.
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {"{\"networkA\": ", "not valid JSON"},
        {"[]", "expected an object"},
        {R"({"networkA": 3})", "networkA must be an object"},
        {R"({"networkA": {"banner": {"fill": "yes"}}})", "networkA.banner.fill must be true or false"},
        {R"({"networkA": {"interstitial": {"latencySeconds": -1}}})", "networkA.interstitial.latencySeconds must not be negative"},
        {R"({"networkB": {"interstitial": {"latencySeconds": 1e9}}})", "networkB.interstitial.latencySeconds must be at most 3600 seconds"},
        {R"({"displaySeconds": "3"})", "displaySeconds must be a number of seconds"},
        {R"({"networkA": {"reward": {"amount": -2}}})", "networkA.reward.amount must be a number >= 0"},
        {R"({"networkC": {"placements": {"video": 1}}})", "networkC.placements.video must be true, false or an object"},
        {R"({"networkC": {"placements": []}})", "networkC.placements must be an object"},
        {R"({"push": {"userId": 7}})", "push.userId must be a text"},
    };
    for (const auto& c : cases) {
        SandboxConfig cfg;
        // A marker that none of the inputs contains. If parse stored values before it had checked
        // the whole text, or reset the object first, the 42 would be lost.
        cfg.displaySeconds = 42;
        std::string error;
        EXPECT_FALSE(cfg.parse(c.json, error)) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
        EXPECT_EQ(cfg.displaySeconds, 42) << "left unchanged: " << c.json;
    }

    LogCapture log;
    // The number 1 is not accepted as true, so this one value makes load reject the file.
    SandboxConfig loaded = SandboxConfig::load(writeTemp("sandbox_bad.json", R"({"networkA": {"banner": {"fill": 1}}})"));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
    // Only the banner was wrong in the file, yet all five must be off. An absent fill normally
    // defaults to true, so this state differs from the plain defaults.
    for (const SandboxFill* f : {&loaded.aBanner, &loaded.aInterstitial, &loaded.aRewardedVideo, &loaded.bInterstitial,
                                 &loaded.bRewardedVideo})
        EXPECT_FALSE(f->fill);
    // Holds whether load empties the placement list or keeps the entries and marks them not ready.
    for (const auto& [name, p] : loaded.cPlacements) EXPECT_FALSE(p.ready) << name;
}

TEST(SandboxConfigTest, ShippedSandboxFileIsValid) {
    LogCapture log;
    SandboxConfig c = SandboxConfig::load(std::string(SEA_SOURCE_DIR) + "/assets/config/ads_sandbox.json");
    // An empty log means the file was found and accepted in full, without even a warning.
    EXPECT_EQ(log.entries().size(), 0u);
    EXPECT_TRUE(c.aBanner.fill);
    // at() throws if the placement is missing, which fails the test, where operator[] would
    // quietly add one.
    EXPECT_TRUE(c.cPlacements.at("rewardedVideo").ready);
    EXPECT_TRUE(c.cPlacements.at("rewardedVideo").rewarded);
    EXPECT_EQ(c.cDefaultPlacement, "video");
}

// Both parsers get every variant of a valid text. Being accepted or refused is equally fine;
// throwing is not, nor is a result that disagrees with the error string.
TEST(ConfigFiles, NeverThrowOnAnyTypeInAnyPosition) {
    const std::string services = R"({"networkA": {"appId": "a-1", "bannerUnit": "b-1"}, "networkC": {"gameId": 1000001}, "comment": "x"})";
    // Holds numbers, booleans, texts, nested objects and both forms of a placement, so the
    // variants reach the different readers in the parser.
    const std::string sandbox = R"({"displaySeconds": 0,
        "networkA": {"banner": {"fill": false, "latencySeconds": 0.25, "failureMessage": "none"}, "reward": {"type": "gems", "amount": 2.5}},
        "networkB": {"rewardedVideo": {"fill": false}, "autoCache": false},
        "networkC": {"supported": false, "latencySeconds": 3, "defaultPlacement": "main",
                     "placements": {"main": false, "bonus": {"ready": true, "rewarded": true}}},
        "push": {"latencySeconds": 1, "registered": false, "userId": "u", "pushToken": "t"}})";
    for (const auto& v : jsonVariants(services)) {
        // A new object for each variant, so nothing carries over from the one before.
        ServiceConfig c;
        std::string error;
        bool ok = false;
        EXPECT_NO_THROW(ok = c.parse(v.text, error)) << v.where;
        EXPECT_EQ(ok, error.empty()) << v.where << ": " << error;
    }
    for (const auto& v : jsonVariants(sandbox)) {
        SandboxConfig c;
        std::string error;
        bool ok = false;
        EXPECT_NO_THROW(ok = c.parse(v.text, error)) << v.where;
        EXPECT_EQ(ok, error.empty()) << v.where << ": " << error;
    }
}

TEST(ServiceConfigTest, WholeNumbersKeepTheirDigits) {
    ServiceConfig c;
    std::string error;
    // The first value is 2^64 - 1, the largest unsigned 64-bit number. Passing through a double,
    // with its 53 bits of precision, would round it to 18446744073709551616. The -3 needs a signed
    // path beside the unsigned one.
    ASSERT_TRUE(c.parse(R"({"networkC": {"gameId": 18446744073709551615, "small": -3}})", error)) << error;
    EXPECT_EQ(c.get("networkC.gameId"), "18446744073709551615");
    EXPECT_EQ(c.get("networkC.small"), "-3");
}

}  // namespace
}  // namespace eng::test
