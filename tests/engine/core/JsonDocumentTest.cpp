/*
 * Covers both steps of reading JSON. JsonDocument::parse takes a whole text or refuses it with a
 * reason, checked by one parameterised test over a table of texts. The typed reads then take the
 * pointer that member returns and write their output only when type and range fit. member gives
 * null for an absent key or a value that is no object, and text is shown to refuse that null, so
 * the two calls can be chained.
 */
#include <gtest/gtest.h>

#include "engine/core/JsonDocument.h"

namespace eng::test {
namespace {

using namespace std::string_literals;
using nlohmann::json;

// Only the repeats of open and close are counted, so an empty close gives a text that is never
// closed, and inner may be empty too.
std::string nested(int depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

struct DocCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::string text;
    const char* why;  // empty when the text parses
};

class JsonDocumentParse : public ::testing::TestWithParam<DocCase> {};

TEST_P(JsonDocumentParse, AcceptsOneWholeDocumentOnly) {
    // Starts as a number, so a null after a refusal shows that parse cleared it.
    json j = 7;
    std::string why;
    const bool ok = JsonDocument::parse(GetParam().text, j, why);
    EXPECT_EQ(ok, std::string(GetParam().why).empty()) << why;
    if (!ok) {
        EXPECT_EQ(why, GetParam().why);
        EXPECT_TRUE(j.is_null()) << "a refused text leaves nothing half-read";
    }
}

// The s suffix keeps the bytes after \0; a plain literal would end there and turn the row into a
// valid document. Offsets count from 0, and {"a": 1} is 8 bytes long, so its NUL is at 8. The
// unclosed_deep row is both too deep and unfinished, and depth is the reason it must give.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonDocumentParse,
    ::testing::Values(
        DocCase{"plain", R"({"a": [1, "]]]{{{"]})", ""},
        DocCase{"trailing_whitespace", "{\"a\": 1}\n \t\r\n", ""},
        DocCase{"trailing_nul_and_garbage", "{\"a\": 1}\0garbage"s, "not valid JSON: a NUL byte at offset 8"},
        DocCase{"lone_trailing_nul", "[1]\0"s, "not valid JSON: a NUL byte at offset 3"},
        DocCase{"trailing_garbage", "{\"a\": 1} x", "not valid JSON"},
        DocCase{"two_documents", "{} {}", "not valid JSON"},
        DocCase{"empty", "", "not valid JSON"},
        DocCase{"at_the_limit", nested(JsonDocument::kMaxDepth, "[", "", "]"), ""},
        DocCase{"past_the_limit", nested(JsonDocument::kMaxDepth + 1, "[", "", "]"), "nested deeper than 64 levels"},
        DocCase{"twenty_thousand_lists", nested(20000, "[", "", "]"), "nested deeper than 64 levels"},
        DocCase{"unclosed_deep", nested(20000, "{\"a\":", "", ""), "nested deeper than 64 levels"},
        // Brackets inside texts, escaped quotes included, are not nesting.
        DocCase{"brackets_in_texts", "[\"" + nested(100, "[", "\\\"", "{") + "\"]", ""},
        DocCase{"number_past_double", "[1e400]", "not valid JSON"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(JsonDocument, TypedReadsRefuseOtherTypesAndOutOfRangeNumbers) {
    const json doc = json::parse(R"({"t": "x", "b": true, "i": 7, "f": 7.0, "h": 7.5, "big": 3e9, "neg": -3e9,
        "u": 18446744073709551615, "huge": 1e300, "two63": 9223372036854775808.0, "min": -9223372036854775808})");
    auto m = [&](const char* k) { return JsonDocument::member(doc, k); };
    EXPECT_EQ(JsonDocument::member(json::array({1}), "t"), nullptr);
    EXPECT_EQ(m("absent"), nullptr);

    std::string s;
    bool b = false;
    EXPECT_TRUE(JsonDocument::text(m("t"), s));
    EXPECT_FALSE(JsonDocument::text(m("i"), s));
    EXPECT_FALSE(JsonDocument::text(nullptr, s));
    EXPECT_TRUE(JsonDocument::boolean(m("b"), b));
    EXPECT_FALSE(JsonDocument::boolean(m("i"), b));

    struct Whole {
        const char* key;
        bool asInt;
        std::int64_t want;  // -1: refused
    };
    // -1 can stand for refused because i and l start there and no accepted row is negative. "f" is
    // 7.0 and counts as whole, while 7.5 does not; "big" fails the int read but fits the 64-bit
    // one. "u" is 2^64 - 1 and "two63" is 2^63, both past INT64_MAX.
    for (const Whole& w : {Whole{"i", true, 7}, Whole{"f", true, 7}, Whole{"h", true, -1}, Whole{"big", true, -1},
                           Whole{"neg", true, -1}, Whole{"big", false, 3000000000LL}, Whole{"u", false, -1},
                           Whole{"huge", false, -1}, Whole{"two63", false, -1}, Whole{"t", false, -1}}) {
        int i = -1;
        std::int64_t l = -1;
        const bool ok = w.asInt ? JsonDocument::whole(m(w.key), -100, 100, i)
                                : JsonDocument::whole(m(w.key), 0, INT64_MAX, l);
        EXPECT_EQ(ok, w.want >= 0) << w.key;
        EXPECT_EQ(w.asInt ? i : l, w.want) << w.key << ": a refused read leaves the value alone";
    }
    std::int64_t lowest = 0;
    // Stands apart from the table, where a negative number means refused. The lowest 64-bit value
    // must come back exactly, with the range open to both ends.
    EXPECT_TRUE(JsonDocument::whole(m("min"), INT64_MIN, INT64_MAX, lowest));
    EXPECT_EQ(lowest, INT64_MIN);

    float f = 0;
    double d = 0;
    EXPECT_TRUE(JsonDocument::number(m("h"), f));
    EXPECT_EQ(f, 7.5f);
    EXPECT_FALSE(JsonDocument::number(m("huge"), f)) << "past float's range";
    EXPECT_TRUE(JsonDocument::number(m("huge"), d));
    EXPECT_FALSE(JsonDocument::number(m("t"), d));
}

}  // namespace
}  // namespace eng::test
