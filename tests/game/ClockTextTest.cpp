/*
 * Checks the static helpers that turn numbers and seconds into clock text, without an engine or a
 * scene.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/play/MainScript.h"

namespace game::test {
namespace {

// A value up to nine gets a "0" in front whatever its sign, so -3 becomes "0-3"; 123 keeps all its
// digits.
TEST(ClockText, DualDigitPadsEverythingUpToNine) {
    const std::pair<int, const char*> cases[] = {
        {0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {59, "59"}, {123, "123"}, {-3, "0-3"},
    };
    for (const auto& [value, want] : cases) EXPECT_EQ(MainScript::ToDualDigit(value), want) << value;
}

// 125.7 s is 2 whole minutes with 5.7 s over, cut to "05". -3.5 s gives 0 minutes and -3 seconds,
// hence "00:0-3".
TEST(ClockText, MinutesAndSecondsTruncateTowardZero) {
    const std::pair<float, const char*> cases[] = {
        {125.7f, "02:05"}, {130.0f, "02:10"}, {140.0f, "02:20"}, {59.99f, "00:59"}, {60.0f, "01:00"},
        {0.0f, "00:00"},   {-0.02f, "00:00"}, {-3.5f, "00:0-3"}, {600.0f, "10:00"},
        // A clock gone wild stays readable rather than undefined.
        {std::numeric_limits<float>::quiet_NaN(), "00:00"},
    };
    for (const auto& [seconds, want] : cases) EXPECT_EQ(MainScript::ToHourseMinutesSeconds(seconds), want) << seconds;
}

// The seconds are truncated before they are tested, so 0.5 s counts as a whole minute.
TEST(ClockText, LongFormDropsTheSecondsOnAWholeMinute) {
    const std::pair<float, const char*> cases[] = {
        {120.0f, "02Minutes"}, {125.7f, "02Min, 05Sec"}, {9.0f, "00Min, 09Sec"}, {0.5f, "00Minutes"},
    };
    for (const auto& [seconds, want] : cases) EXPECT_EQ(MainScript::ToMinutesSeconds(seconds), want) << seconds;
}

}  // namespace
}  // namespace game::test
