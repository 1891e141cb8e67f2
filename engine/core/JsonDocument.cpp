#include "engine/core/JsonDocument.h"

#include <cmath>
#include <limits>

namespace eng {

using nlohmann::json;

namespace {

// The deepest nesting of arrays and objects, counted on the raw bytes so that a hostile file is
// refused before anything is built from it. Stops counting once past the limit.
bool nestsWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace

bool JsonDocument::parse(std::string_view text, json& out, std::string& why) {
    out = json();
    // The parser takes a NUL byte for the end of its input and would accept what precedes it;
    // valid JSON never holds one, not even inside a text.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        why = "not valid JSON: a NUL byte at offset " + std::to_string(nul);
        return false;
    }
    if (!nestsWithin(text, kMaxDepth)) {
        why = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    // Strict: anything after the value but whitespace makes the whole text invalid.
    json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        why = "not valid JSON";
        return false;
    }
    out = std::move(doc);
    return true;
}

const json* JsonDocument::member(const json& o, std::string_view key) {
    if (!o.is_object()) return nullptr;
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
}

bool JsonDocument::text(const json* j, std::string& out) {
    if (!j || !j->is_string()) return false;
    out = j->get_ref<const std::string&>();
    return true;
}

bool JsonDocument::boolean(const json* j, bool& out) {
    if (!j || !j->is_boolean()) return false;
    out = j->get<bool>();
    return true;
}

bool JsonDocument::number(const json* j, double& out) {
    if (!j || !j->is_number()) return false;
    const double d = j->get<double>();
    if (!std::isfinite(d)) return false;
    out = d;
    return true;
}

bool JsonDocument::number(const json* j, float& out) {
    double d = 0;
    if (!number(j, d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

bool JsonDocument::whole(const json* j, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    if (!j) return false;
    std::int64_t v = 0;
    if (j->is_number_unsigned()) {
        const auto u = j->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        v = static_cast<std::int64_t>(u);
    } else if (j->is_number_integer()) {
        v = j->get<std::int64_t>();
    } else if (j->is_number_float()) {
        const double d = j->get<double>();
        // 2^63 is the first double past int64's range; the comparison itself is exact.
        if (!std::isfinite(d) || d != std::floor(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return false;
        v = static_cast<std::int64_t>(d);
    } else {
        return false;
    }
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

bool JsonDocument::whole(const json* j, int lo, int hi, int& out) {
    std::int64_t v = 0;
    if (!whole(j, lo, hi, v)) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace eng
