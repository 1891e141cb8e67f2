/*
 * Converts field values to short text and back, and gives typed access to the variant inside.
 * parse trims its input, tries each written form in turn and falls back to plain text; a list body
 * goes through splitTop, and its parts go through parse again. toString writes much the same
 * notation, recursing through lists in the same way. The typed getters hand out a shared empty
 * object when the value holds another kind.
 */
#include "engine/core/FieldValue.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace eng {

namespace {
// The getters return references, so their fallbacks must outlive the call; a local empty object
// would dangle.
const std::string kEmptyText;
const FieldList kEmptyList;
const ObjectRef kEmptyRef;
const AssetRef kEmptyAsset;

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// Splits a list body at top-level commas.
std::vector<std::string> splitTop(const std::string& body) {
    std::vector<std::string> parts;
    int depth = 0;
    bool quoted = false;
    std::string cur;
    for (char c : body) {
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '[') ++depth;
        if (!quoted && c == ']') --depth;
        if (!quoted && depth == 0 && c == ',') {
            parts.push_back(cur);
            cur.clear();
            continue;
        }
        cur += c;
    }
    // The last item has no comma after it. A blank body gives no parts, so [] is an empty list,
    // while [1,] gives two items, the second an empty text.
    if (!trim(cur).empty() || !parts.empty()) parts.push_back(cur);
    return parts;
}
}  // namespace

const std::string& FieldValue::text() const { return isText() ? std::get<std::string>(v) : kEmptyText; }
const FieldList& FieldValue::list() const { return isList() ? std::get<FieldList>(v) : kEmptyList; }
const ObjectRef& FieldValue::ref() const { return isRef() ? std::get<ObjectRef>(v) : kEmptyRef; }
const AssetRef& FieldValue::asset() const { return isAsset() ? std::get<AssetRef>(v) : kEmptyAsset; }

std::string FieldValue::toString() const {
    if (isNull()) return "null";
    if (isBool()) return std::get<bool>(v) ? "true" : "false";
    if (isNumber()) {
        double d = std::get<double>(v);
        char buf[64];
        // Whole numbers below 1e15 print without fraction or exponent, so 3.0 becomes 3. Others
        // keep six significant digits: 1234567.5 becomes 1.23457e+06.
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            std::snprintf(buf, sizeof buf, "%.0f", d);
        else
            std::snprintf(buf, sizeof buf, "%.6g", d);
        return buf;
    }
    if (isText()) return "\"" + std::get<std::string>(v) + "\"";
    if (isRef()) {
        const auto& r = ref();
        if (r.path.empty()) return "null";
        return "@" + r.path + (r.component.empty() ? "" : ":" + r.component);
    }
    if (isAsset()) return "<" + asset().path + ">";
    std::string out = "[";
    for (size_t i = 0; i < list().size(); ++i) {
        if (i) out += ", ";
        out += list()[i].toString();
    }
    return out + "]";
}

FieldValue FieldValue::parse(const std::string& raw) {
    std::string s = trim(raw);
    if (s.empty()) return FieldValue(std::string());
    if (s == "true") return FieldValue(true);
    if (s == "false") return FieldValue(false);
    if (s == "null") return FieldValue();
    // The length check stops a lone quote from matching as both ends, where size minus 2 would
    // wrap around.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return FieldValue(s.substr(1, s.size() - 2));
    if (s.front() == '[' && s.back() == ']') {
        FieldList items;
        for (auto& part : splitTop(s.substr(1, s.size() - 2))) items.push_back(parse(part));
        return FieldValue(std::move(items));
    }
    if (s.front() == '@') {
        std::string body = s.substr(1);
        // The last colon splits off the component, so a path may itself contain colons.
        auto colon = body.rfind(':');
        if (colon != std::string::npos) return FieldValue(ObjectRef{body.substr(0, colon), body.substr(colon + 1)});
        return FieldValue(ObjectRef{body, ""});
    }
    if (s.front() == '<' && s.back() == '>') return FieldValue(AssetRef{s.substr(1, s.size() - 2)});
    double d = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
    // The number must use up the whole text: 12 is a number, 12abc stays text.
    if (ec == std::errc() && ptr == s.data() + s.size()) return FieldValue(d);
    return FieldValue(s);
}

}  // namespace eng
