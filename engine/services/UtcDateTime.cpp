/*
 * Converts between Unix seconds and English date texts by integer arithmetic, without consulting
 * the machine's time zone. Reading goes in three steps: tokenize cuts the text into numbers,
 * lower-cased words and single symbols, one pass over the tokens fills each date and time field at
 * most once, and the collected fields are range-checked and turned into seconds. Whatever a step
 * does not recognise rejects the whole text, so no partial date comes out. Writing runs the
 * day-count formula of daysFromCivil backwards.
 */
#include "engine/services/UtcDateTime.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <vector>

namespace eng {

namespace {

constexpr std::array<const char*, 12> kMonths = {"january", "february", "march",     "april",   "may",      "june",
                                                 "july",    "august",   "september", "october", "november", "december"};
constexpr std::array<const char*, 7> kWeekdays = {"sunday",   "monday", "tuesday", "wednesday",
                                                  "thursday", "friday", "saturday"};
constexpr std::array<const char*, 12> kMonthTitles = {"January", "February", "March",     "April",   "May",      "June",
                                                      "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kWeekdayTitles = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1 to 12, since it indexes the table; parse checks the month before calling.
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// A full name or its first three letters ("sept" too).
int matchName(const std::string& word, const std::array<const char*, 12>& names) {
    for (int i = 0; i < 12; ++i) {
        std::string full = names[static_cast<std::size_t>(i)];
        // The result is 1-based so that 0 can mean no match: "sep" and "september" both give 9.
        if (word == full || (word.size() == 3 && full.compare(0, 3, word) == 0)) return i + 1;
    }
    if (word == "sept") return 9;
    return 0;
}

bool isWeekday(const std::string& word) {
    for (const char* d : kWeekdays) {
        std::string full = d;
        if (word == full || (word.size() == 3 && full.compare(0, 3, word) == 0)) return true;
    }
    return word == "tues" || word == "thur" || word == "thurs";
}

// text keeps what value loses: "0700" and "700" have the same value, and parse tells an offset, a
// year and a day apart by the number of digits.
struct Token {
    enum Kind { Number, Word, Symbol } kind;
    std::string text;
    int value = 0;
};

std::optional<std::vector<Token>> tokenize(std::string_view s) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (std::isdigit(c)) {
            std::size_t j = i;
            while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            // Nine digits at most, 999999999, fit an int; a longer run could make stoi throw.
            if (j - i > 9) return std::nullopt;
            Token t{Token::Number, std::string(s.substr(i, j - i))};
            t.value = std::stoi(t.text);
            out.push_back(t);
            i = j;
        } else if (std::isalpha(c)) {
            std::size_t j = i;
            std::string w;
            while (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j])))
                w += static_cast<char>(std::tolower(static_cast<unsigned char>(s[j++])));
            out.push_back({Token::Word, w});
            i = j;
        } else if (c < 0x80) {
            out.push_back({Token::Symbol, std::string(1, static_cast<char>(c))});
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace

std::int64_t UtcDateTime::daysFromCivil(int year, int month, int day) {
    // Howard Hinnant's days_from_civil.
    std::int64_t y = year - (month <= 2 ? 1 : 0);
    // Rounds down for years before 0, where plain division would round towards zero: -1 gives era
    // -1, not 0.
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yoe = y - era * 400;
    // Counts months from March as 0, so January is 10 and February 11 of the previous year, and a
    // leap day falls at the year's end where it shifts no other month.
    std::int64_t mp = (month + 9) % 12;
    std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days. 1970-01-01 gives era 4, yoe 369 and doy 306, so doe is
    // 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

std::string UtcDateTime::formatUniversalFull(std::int64_t unixSeconds) {
    std::int64_t days = unixSeconds / 86400;
    std::int64_t secs = unixSeconds % 86400;
    // Division truncates towards zero, so times before 1970 need a borrowed day: -1 becomes day -1
    // with 86399 seconds, 23:59:59 on 31 December 1969.
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    // civil_from_days
    std::int64_t z = days + 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    // Takes out the leap days within the era before dividing by 365, so the last day of a leap
    // year does not count as the next year.
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t y = yoe + era * 400;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula: doy 306 gives 1532 / 153 = 10, which is January, and the day
    // comes out as 306 - 306 + 1 = 1.
    std::int64_t mp = (5 * doy + 2) / 153;
    int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    if (m <= 2) ++y;
    // The remainder is -6 to 6, so adding 11 keeps the index from going negative: day 0 gives 4,
    // Thursday, and day -1 gives 3.
    int weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04lld %02d:%02d:%02d", kWeekdayTitles[static_cast<std::size_t>(weekday)], d,
                  kMonthTitles[static_cast<std::size_t>(m - 1)], static_cast<long long>(y), static_cast<int>(secs / 3600),
                  static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60));
    return buf;
}

std::optional<std::int64_t> UtcDateTime::parse(std::string_view text) {
    if (text.size() > 200) return std::nullopt;
    auto tokens = tokenize(text);
    if (!tokens || tokens->empty()) return std::nullopt;
    const std::vector<Token>& t = *tokens;

    // -1 marks a field not seen yet; setOnce relies on it, and the range checks at the end refuse
    // a text whose year, month or day is still missing.
    int year = -1, month = -1, day = -1;
    int hour = -1, minute = 0, second = 0;
    int ampm = 0;  // 1 am, 2 pm
    bool zoneSeen = false;
    int offsetMinutes = 0;
    bool offsetSeen = false;

    auto isNum = [&](std::size_t i) { return i < t.size() && t[i].kind == Token::Number; };
    auto isSym = [&](std::size_t i, char c) { return i < t.size() && t[i].kind == Token::Symbol && t[i].text[0] == c; };
    auto setOnce = [](int& field, int value) {
        if (field != -1) return false;
        field = value;
        return true;
    };

    std::size_t i = 0;
    while (i < t.size()) {
        const Token& k = t[i];
        if (k.kind == Token::Symbol && k.text == "(") {
            // A zone's name in brackets, as some clocks write it: skip it.
            while (i < t.size() && !isSym(i, ')')) ++i;
            if (i == t.size()) return std::nullopt;
            ++i;
            continue;
        }
        if (k.kind == Token::Word) {
            if (int m = matchName(k.text, kMonths)) {
                if (!setOnce(month, m)) return std::nullopt;
            } else if (isWeekday(k.text) || k.text == "t") {
                // a weekday name says nothing the date does not; "T" separates ISO date and time
            } else if (k.text == "am" || k.text == "pm") {
                if (ampm) return std::nullopt;
                ampm = k.text == "am" ? 1 : 2;
            } else if (k.text == "z" || k.text == "utc" || k.text == "gmt" || k.text == "ut") {
                if (zoneSeen) return std::nullopt;
                zoneSeen = true;
            } else {
                return std::nullopt;
            }
            ++i;
            continue;
        }
        if (k.kind == Token::Symbol) {
            char c = k.text[0];
            // A sign counts as an offset only once a time has been read; the dashes of a date are
            // taken together with its numbers below.
            if ((c == '+' || c == '-') && hour != -1 && isNum(i + 1) && !offsetSeen) {
                // Zone offset: +hh, +hhmm or +hh:mm.
                const Token& n = t[i + 1];
                int hh = 0, mm = 0;
                std::size_t next = i + 2;
                if (n.text.size() == 4) {
                    hh = n.value / 100;
                    mm = n.value % 100;
                } else if (n.text.size() <= 2) {
                    hh = n.value;
                    if (isSym(next, ':') && isNum(next + 1) && t[next + 1].text.size() == 2) {
                        mm = t[next + 1].value;
                        next += 2;
                    }
                } else {
                    return std::nullopt;
                }
                if (hh > 14 || mm > 59) return std::nullopt;
                offsetMinutes = (hh * 60 + mm) * (c == '-' ? -1 : 1);
                offsetSeen = true;
                i = next;
                continue;
            }
            if (c == ',' || c == '.') {
                ++i;
                continue;
            }
            return std::nullopt;
        }
        // A number: the start of a date, a time, or a lone day or year.
        if ((isSym(i + 1, '-') || isSym(i + 1, '/')) && isNum(i + 2) && isSym(i + 3, t[i + 1].text[0]) && isNum(i + 4)) {
            char sep = t[i + 1].text[0];
            const Token &a = t[i], &b = t[i + 2], &c = t[i + 4];
            bool ok = false;
            // With four digits first the order is year, month, day for either separator; with the
            // year last only slashes are taken, so 5/1/2024 is 1 May and 01-05-2024 is refused.
            if (a.text.size() == 4) ok = setOnce(year, a.value) && setOnce(month, b.value) && setOnce(day, c.value);
            else if (sep == '/' && c.text.size() == 4) ok = setOnce(month, a.value) && setOnce(day, b.value) && setOnce(year, c.value);
            if (!ok) return std::nullopt;
            i += 5;
            continue;
        }
        if (isSym(i + 1, ':') && isNum(i + 2)) {
            if (hour != -1 || k.text.size() > 2 || t[i + 2].text.size() != 2) return std::nullopt;
            hour = k.value;
            minute = t[i + 2].value;
            i += 3;
            if (isSym(i, ':') && isNum(i + 1) && t[i + 1].text.size() == 2) {
                second = t[i + 1].value;
                i += 2;
                if (isSym(i, '.') && isNum(i + 1)) i += 2;  // fractions of a second
            }
            continue;
        }
        if (k.text.size() == 4) {
            if (!setOnce(year, k.value)) return std::nullopt;
        } else if (k.text.size() <= 2) {
            if (!setOnce(day, k.value)) return std::nullopt;
        } else {
            return std::nullopt;
        }
        ++i;
    }

    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return std::nullopt;
    if (hour == -1) {
        if (ampm) return std::nullopt;
        hour = 0;
    }
    if (ampm) {
        if (hour < 1 || hour > 12) return std::nullopt;
        // 12 wraps to 0 before the half day is added: 12 am is 0, 12 pm is 12 and 2 pm is 14.
        hour = hour % 12 + (ampm == 2 ? 12 : 0);
    }
    // Second 60 is let through for leap seconds; 23:59:60 comes out as the next midnight.
    if (hour > 23 || minute > 59 || second > 60) return std::nullopt;
    std::int64_t seconds = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    // The offset is local time minus UTC, so it is subtracted: 14:00 with -0700 has -420 minutes
    // and gives 21:00 UTC.
    return seconds - static_cast<std::int64_t>(offsetMinutes) * 60;
}

}  // namespace eng
