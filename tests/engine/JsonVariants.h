#pragma once
// Hostile variants of a valid JSON document, for loaders that must refuse bad data without
// throwing: every value the document holds (the whole document included) replaced in turn by a
// value of each JSON type, awkward numbers among them.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng::test {

struct JsonVariant {
    std::string where;  // the replaced value's JSON pointer and its replacement, for messages
    std::string text;   // the whole document
};

inline std::vector<JsonVariant> jsonVariants(const std::string& valid) {
    using nlohmann::json;
    const json doc = json::parse(valid);
    std::vector<json::json_pointer> positions;
    auto walk = [&](auto&& self, const json& j, const json::json_pointer& at) -> void {
        positions.push_back(at);
        if (j.is_object())
            for (auto& [k, v] : j.items()) self(self, v, at / k);
        else if (j.is_array())
            for (size_t i = 0; i < j.size(); ++i) self(self, j[i], at / i);
    };
    walk(walk, doc, json::json_pointer());
    const std::vector<json> replacements = {
        nullptr, false, true, 0, -1, 0.5, 3e9, -3e9, 1e300, 18446744073709551615ull, "", "x",
        json::array(), json::array({1, 2, 3}), json::object(), json::object({{"x", 1}}),
    };
    std::vector<JsonVariant> out;
    for (const auto& at : positions)
        for (const auto& r : replacements) {
            json v = doc;
            v[at] = r;
            out.push_back({at.to_string() + " = " + r.dump(), v.dump()});
        }
    return out;
}

}  // namespace eng::test
