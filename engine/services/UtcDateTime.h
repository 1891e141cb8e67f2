#pragma once
// Date-time texts of the push service: the invariant universal full pattern the game writes
// ("Monday, 15 June 2009 20:45:30") and the forms the service accepts for a delivery time.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class UtcDateTime {
public:
    // Seconds since 1970-01-01 00:00:00 UTC as "dddd, dd MMMM yyyy HH:mm:ss" (English names).
    static std::string formatUniversalFull(std::int64_t unixSeconds);

    // Reads a date and time of day, with or without a weekday name and a zone; no zone means
    // UTC. Accepted: ISO 8601 ("2024-05-01T12:00:00Z", "2024-05-01 12:00:00+02:00"),
    // "Wednesday, 01 May 2024 12:00:00", "May 1, 2024 12:00:00 PM", "Wed, 01 May 2024 12:00:00 GMT",
    // "Sep 24 2015 14:00:00 GMT-0700 (Pacific Daylight Time)", "5/1/2024 12:00:00 PM"
    // (month first) and a date alone (midnight). Years 1900 to 9999. Nothing for anything else,
    // impossible dates (31 April) included.
    static std::optional<std::int64_t> parse(std::string_view text);

    // Days since 1970-01-01 of a proleptic Gregorian date.
    static std::int64_t daysFromCivil(int year, int month, int day);
};

}  // namespace eng
