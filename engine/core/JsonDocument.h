#pragma once
// JSON from outside the program (data files, downloads, posts): parsed as one whole document and
// read through checks that cannot throw. Every loader goes through here, so that a wrong type in
// any member is one refusal, never an exception.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace eng {

class JsonDocument {
public:
    // Arrays and objects nest at most this deep. Our deepest shipped file nests 15 levels; the
    // builders that walk a document recurse, so a hostile file must not choose their depth.
    static constexpr int kMaxDepth = 64;

    // Parses text as exactly one JSON value. Refuses, with why, text that is not valid JSON, nests
    // deeper than kMaxDepth, or holds anything after the value but whitespace (a NUL byte and what
    // follows it included). Never throws.
    static bool parse(std::string_view text, nlohmann::json& out, std::string& why);

    // The member key of o, or nullptr when o is not an object or has no such member.
    static const nlohmann::json* member(const nlohmann::json& o, std::string_view key);

    // Typed reads of one value: false, leaving out alone, when j is absent (nullptr) or of another
    // type or out of range. A number read as float must be finite within float's range; a whole
    // number must be an integer value (1.0 counts, 1.5 does not) between lo and hi.
    static bool text(const nlohmann::json* j, std::string& out);
    static bool boolean(const nlohmann::json* j, bool& out);
    static bool number(const nlohmann::json* j, float& out);
    static bool number(const nlohmann::json* j, double& out);
    static bool whole(const nlohmann::json* j, std::int64_t lo, std::int64_t hi, std::int64_t& out);
    static bool whole(const nlohmann::json* j, int lo, int hi, int& out);
};

}  // namespace eng
