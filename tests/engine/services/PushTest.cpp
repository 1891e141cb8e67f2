/*
 * Tests the date-time parser and formatter, then the sandbox push service that depends on them.
 * The push tests share a fixture with a simulated stage clock, a fixed UTC clock and lists that
 * the handlers fill. A typical test registers the device, posts a JSON message, advances frames
 * and checks what arrived. Results come through callbacks during stage updates, so each check
 * depends on how many frames have passed. The last two tests feed malformed messages and require
 * an answer to each one.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/UtcDateTime.h"
#include "engine/services/sandbox/SandboxPush.h"
#include "tests/engine/JsonVariants.h"

namespace eng::test {
namespace {

// ---- Date-time texts --------------------------------------------------------------------------

TEST(UtcDateTimeTest, ReadsTheFormsTheServiceAccepts) {
    const std::int64_t t = 1245098730;  // Monday 15 June 2009 20:45:30 UTC
    // Most rows are one instant written in different ways. Offsets are subtracted to reach UTC:
    // 22:45:30+02:00 and 13:45:30-0700 both give 20:45:30. Fractions of a second are dropped. A
    // date without a time means midnight, so that row is t less 74730 seconds, or 1245024000.
    struct Case {
        const char* text;
        std::int64_t expected;
    } cases[] = {
        {"Monday, 15 June 2009 20:45:30", t},
        {"Monday, June 15, 2009 8:45:30 PM", t},
        {"2009-06-15T20:45:30Z", t},
        {"2009-06-15 20:45:30", t},
        {"2009-06-15T20:45:30.250Z", t},
        {"2009-06-15T22:45:30+02:00", t},
        {"2009-06-15T13:45:30-0700", t},
        {"Mon, 15 Jun 2009 20:45:30 GMT", t},
        {"Jun 15 2009 13:45:30 GMT-0700 (Pacific Daylight Time)", t},
        {"6/15/2009 8:45:30 PM", t},
        {"  15 june 2009 20:45:30 utc  ", t},
        {"Sept 15 2009 00:00:00", 1252972800},
        {"2009-06-15", t - (20 * 3600 + 45 * 60 + 30)},
        {"12:00:00 AM 2024-02-29", 1709164800},  // midnight of a leap day
        {"Thursday, 01 January 1970 00:00:00", 0},
    };
    for (const auto& c : cases) {
        auto got = UtcDateTime::parse(c.text);
        // ASSERT leaves the test before an empty optional could be dereferenced below.
        ASSERT_TRUE(got.has_value()) << c.text;
        EXPECT_EQ(*got, c.expected) << c.text;
    }
}

TEST(UtcDateTimeTest, RefusesWhatIsNotADateAndTime) {
    // The refusals cover fields out of range (29 February in a common year, hour 24, 13 PM),
    // missing parts, a time given twice, an impossible offset, a zone name other than the accepted
    // ones, an unclosed parenthesis and a year before the supported range.
    for (const char* text : {"", "soon", "30 seconds from now", "2009-13-01 00:00:00", "2023-02-29",
                             "31 April 2009", "2009-06-15 24:00:00", "2009-06-15 20:61:00", "13:00:00 PM 2009-06-15",
                             "15 June", "June 2009", "15 June 2009 20:45:30 20:45:30", "2009-06-15 12:00 +9900",
                             "15 Jun 2009 12:00:00 PST", "2009-06-15 (unclosed", "99999999999 June 2009",
                             "15 June 1899 00:00:00", "15 \xC3\xA9t\xC3\xA9 2009", "1 2 3 2009"}) {
        EXPECT_FALSE(UtcDateTime::parse(text).has_value()) << text;
    }
}

TEST(UtcDateTimeTest, WritesTheUniversalFullPatternItReadsBack) {
    EXPECT_EQ(UtcDateTime::formatUniversalFull(1245098730), "Monday, 15 June 2009 20:45:30");
    EXPECT_EQ(UtcDateTime::formatUniversalFull(0), "Thursday, 01 January 1970 00:00:00");
    // Round trips at the edges of the calendar: the first second of 29 February 2000, the last
    // second of 29 February 2024, the start of 2100, and one day before the epoch, where the count
    // is negative.
    for (std::int64_t s : {std::int64_t{951782400}, std::int64_t{1709251199}, std::int64_t{4102444800}, std::int64_t{-86400}}) {
        auto back = UtcDateTime::parse(UtcDateTime::formatUniversalFull(s));
        ASSERT_TRUE(back.has_value()) << s;
        EXPECT_EQ(*back, s);
    }
}

// ---- Sandbox push service -------------------------------------------------------------------

constexpr const char* kAppId = "00000000-0000-4000-8000-000000000001";
// The UTC clock stays at this value while the stage time moves on, so a send_after of kNow + 30
// means 30 seconds of stage time after the post.
constexpr std::int64_t kNow = 1700000000;

struct Push : ::testing::Test {
    // Declared before push, which is built from it and must be destroyed first. The lambda sets
    // the latency to one second before the service sees the stage, which makes it eight frames
    // long.
    SandboxStage stage{[] {
        SandboxConfig c;
        c.pushLatencySeconds = 1;
        return c;
    }()};
    SandboxPush push{stage};
    double t = 0;
    std::vector<std::string> events;
    std::vector<PushNotification> received;

    Push() { push.setUtcClock([] { return kNow; }); }
    // One frame is 0.125 s, which binary floating point holds exactly. Repeated addition does not
    // drift, and eight frames are exactly one second.
    void frames(int n) {
        for (int i = 0; i < n; ++i) stage.update(t += 0.125);
    }
    // Registers the handlers and begins registration, which completes one second later. Tests that
    // need a user id therefore call frames(8) after this.
    void start() {
        push.startInit(kAppId)
            .handleNotificationReceived([this](const PushNotification& n) { received.push_back(n); })
            .handleNotificationOpened([this](const PushOpenedResult& r) { events.push_back("opened " + r.notification.body); })
            .endInit();
    }
    std::string post(const nlohmann::json& n) { return n.dump(); }
    // The nested braces build a JSON object whose include_player_ids is an array with one id. The
    // send time goes in as text, in the same pattern the parser tests read back.
    nlohmann::json testMessage(const std::string& userId, std::int64_t sendAfter) {
        return {{"contents", {{"en", "Test Message"}}},
                {"include_player_ids", {userId}},
                {"send_after", UtcDateTime::formatUniversalFull(sendAfter)}};
    }
};

TEST_F(Push, ApplicationIdMustHaveTheGroupedHexForm) {
    // Each bad id breaks one part of the form. The second has the right length of 36 but no
    // dashes, the third ends in a letter that is not hexadecimal, the fourth has 37 characters,
    // and the last has its first dash one place early (7-5-4-4-12).
    for (const char* bad : {"", "00000000000040008000000000000001xxxx", "00000000-0000-4000-8000-00000000000g",
                            "00000000-0000-4000-8000-0000000000011", "0000000-00000-4000-8000-000000000001"})
        EXPECT_FALSE(PushService::isValidAppId(bad)) << bad;
    EXPECT_TRUE(PushService::isValidAppId("9AbCdEf0-1234-5678-9abc-DEF012345678"));

    LogCapture log;
    bool ids = false;
    push.idsAvailable([&](const std::string&, const std::string&) { ids = true; });
    push.startInit("not-an-id").endInit();
    // Five seconds, well past the one-second latency, so a registration that had wrongly begun
    // would have finished by now.
    frames(40);
    EXPECT_FALSE(ids);
    EXPECT_FALSE(push.registered());
    EXPECT_EQ(log.count("is not a 36-character 8-4-4-4-12 id", true), 1);
}

TEST_F(Push, RegistrationTellsObserversThenTheIdsCallback) {
    push.permissionChanged.attach([this](const auto& c) {
        events.push_back(std::string("permission ") + (c.to.status == PushPermissionState::Status::Authorized ? "authorized" : "?"));
    });
    push.subscriptionChanged.attach([this](const auto& c) {
        // The two digits are the state before and after, so "01" means newly subscribed.
        events.push_back(std::string("subscription ") + (c.from.subscribed ? "1" : "0") + (c.to.subscribed ? "1" : "0"));
    });
    push.idsAvailable([this](const std::string& user, const std::string& token) { events.push_back("ids " + user + " " + token); });
    start();
    // Seven frames are 0.875 s, just short of the latency. The eighth frame completes it, and all
    // three notices arrive in that one update in a fixed order.
    frames(7);
    EXPECT_TRUE(events.empty());
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"permission authorized", "subscription 01",
                                                "ids 00000000-0000-4000-8000-00000000d001 sandbox-push-token-0001"}));
    // Asked again once known: answered in the next frame.
    std::string late;
    push.idsAvailable([&](const std::string& user, const std::string&) { late = user; });
    // The callback must not run inside the call itself, even though the ids are already known.
    EXPECT_EQ(late, "");
    frames(1);
    EXPECT_EQ(late, "00000000-0000-4000-8000-00000000d001");
}

TEST_F(Push, UnregisteredDeviceHasNoTokenAndConsentHoldsRegistration) {
    stage.config().pushRegistered = false;
    push.setRequiresUserPrivacyConsent(true);
    // The starting text tells "callback never ran" apart from "ran with an empty token", which is
    // the expected answer for an unregistered device.
    std::string token = "unset";
    push.idsAvailable([&](const std::string&, const std::string& t) { token = t; });
    start();
    frames(40);
    EXPECT_EQ(token, "unset");
    // Registration waits for consent, and eight frames from here are enough to complete it. The 40
    // frames before it changed nothing.
    push.provideUserConsent(true);
    frames(8);
    EXPECT_EQ(token, "");
    EXPECT_FALSE(push.subscriptionState().subscribed);
}

TEST_F(Push, PostedNotificationArrivesAtItsSendAfterTime) {
    start();
    frames(8);
    std::string user = push.subscriptionState().userId;
    std::string response, failure;
    push.postNotification(post(testMessage(user, kNow + 30)), [&](const std::string& r) { response = r; },
                          [&](const std::string& f) { failure = f; });
    frames(8);
    EXPECT_EQ(nlohmann::json::parse(response)["recipients"], 1);
    // Together with the 8 frames above this makes 239 frames, or 29.875 s. The next frame is the
    // 240th and reaches 30 s exactly, so the notification may arrive neither a frame early nor a
    // frame late.
    frames(231);  // 29.875 s after posting
    EXPECT_TRUE(received.empty());
    frames(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].body, "Test Message");
    EXPECT_TRUE(received[0].shown);  // in-app alert by default
    EXPECT_EQ(failure, "");

    // A time already past comes after the service's latency.
    push.postNotification(post(testMessage(user, kNow - 3600)), nullptr, nullptr);
    // The send time passed long ago, so the one-second latency alone decides the arrival. The null
    // callbacks also show that a post does not need them.
    frames(8);
    EXPECT_EQ(received.size(), 2u);
}

TEST_F(Push, InFocusDisplayDecidesWhetherANotificationCanBeOpened) {
    start();
    frames(8);
    std::string user = push.subscriptionState().userId;
    // With None the received handler still gets the notification, but it is marked as not shown,
    // and one that was not shown cannot be opened.
    push.setInFocusDisplay(InFocusDisplay::None);
    push.postNotification(post(testMessage(user, 0)), nullptr, nullptr);
    frames(8);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_FALSE(received[0].shown);
    EXPECT_FALSE(push.openLatest());

    push.setInFocusDisplay(InFocusDisplay::Notification);
    auto msg = testMessage(user, 0);
    // With two languages present, the opened notification carries the "en" text.
    msg["contents"] = {{"fr", "Bonjour"}, {"en", "Hello"}};
    push.postNotification(post(msg), nullptr, nullptr);
    frames(8);
    ASSERT_TRUE(push.openLatest());
    // openLatest reports at once that there is something to open, but the opened handler is
    // checked only after the next frame.
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"opened Hello"}));
}

TEST_F(Push, BadPostsFailWithAMessageAndDeliverNothing) {
    std::string failure;
    // An empty object also lacks every required field, yet the answer names the registration. That
    // condition is checked before the contents.
    push.postNotification("{}", nullptr, [&](const std::string& f) { failure = f; });
    frames(1);
    EXPECT_EQ(failure, "the device is not registered yet");

    start();
    frames(8);
    std::string user = push.subscriptionState().userId;
    nlohmann::json good = testMessage(user, kNow);
    // Both helpers change one key in a fresh copy of a valid message, so each case has a single
    // fault and its error text can be matched exactly.
    auto without = [&](const char* key) {
        nlohmann::json j = good;
        j.erase(key);
        return j.dump();
    };
    auto with = [&](const char* key, nlohmann::json v) {
        nlohmann::json j = good;
        j[key] = std::move(v);
        return j.dump();
    };
    // The NUL case passes an explicit length of 5, because a std::string built from the literal
    // alone would stop at the NUL and leave a valid "{}". The numeric send_after equals kNow + 30
    // but is still refused, because only text is accepted.
    struct Bad {
        std::string text;
        std::string message;
    } bad[] = {
        {"{not json", "the notification is not a JSON object: not valid JSON"},
        {std::string("{}\0{}", 5), "the notification is not a JSON object: not valid JSON: a NUL byte at offset 2"},
        {"[1,2]", "the notification is not a JSON object"},
        {without("contents"), "\"contents\" must map languages to texts"},
        {with("contents", nlohmann::json::object()), "\"contents\" must map languages to texts"},
        {with("contents", {{"en", 5}}), "\"contents\" must map languages to texts"},
        {with("contents", "Test Message"), "\"contents\" must map languages to texts"},
        {without("include_player_ids"), "\"include_player_ids\" must be a non-empty list of ids"},
        {with("include_player_ids", nlohmann::json::array()), "\"include_player_ids\" must be a non-empty list of ids"},
        {with("include_player_ids", {1, 2}), "\"include_player_ids\" must be a non-empty list of ids"},
        {with("include_player_ids", {"someone-else"}), "All included players are not subscribed"},
        {with("send_after", 1700000030), "\"send_after\" must be a date-time text"},
        {with("send_after", "in thirty seconds"), "\"send_after\" is not a date and time: in thirty seconds"},
        {with("headings", {"x"}), "\"headings\" must map languages to texts"},
        {with("data", {{"k", {1}}}), "\"data\" must map keys to texts"},
    };
    for (const auto& b : bad) {
        // Cleared for each case, so that a message left from the previous one cannot satisfy the
        // comparison.
        failure.clear();
        bool succeeded = false;
        push.postNotification(b.text, [&](const std::string&) { succeeded = true; },
                              [&](const std::string& f) { failure = f; });
        frames(1);
        EXPECT_EQ(failure, b.message) << b.text;
        EXPECT_FALSE(succeeded) << b.text;
    }
    // Fifty more seconds, so that any message accepted by mistake would have been delivered by
    // now.
    frames(400);
    EXPECT_TRUE(received.empty());
}

TEST_F(Push, PostsNeverThrowOnAnyTypeInAnyPosition) {
    start();
    frames(8);
    nlohmann::json good = testMessage(push.subscriptionState().userId, kNow);
    good["headings"] = {{"en", "Title"}};
    good["data"] = {{"k", "v"}};
    // Starts from a message that uses the optional fields too, so the variants also reach the code
    // that reads headings and data.
    for (const auto& v : jsonVariants(good.dump())) {
        int answers = 0;
        EXPECT_NO_THROW(push.postNotification(v.text, [&](const std::string&) { ++answers; },
                                              [&](const std::string&) { ++answers; }))
            << v.where;
        // One second is enough for both kinds of answer: refusals come in the next frame and
        // successes after the latency. The counter lives only for this iteration, so the answer
        // must come before it ends.
        frames(8);
        EXPECT_EQ(answers, 1) << v.where << ": every post is answered once, success or failure";
    }
}

}  // namespace
}  // namespace eng::test
