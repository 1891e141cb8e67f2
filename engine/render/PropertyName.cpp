/*
 * Interns names into one process-wide table where an id is the name's index in a list that only
 * grows, so ids stay dense and stable.
 */
#include "engine/render/PropertyName.h"

#include <deque>
#include <unordered_map>

namespace eng {

namespace {
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct Table {
    // A deque keeps the strings in place, so the map's views stay valid as it grows.
    std::deque<std::string> names;
    std::unordered_map<std::string_view, int, NameHash, std::equal_to<>> ids;
};
Table& table() {
    static Table t;
    return t;
}
}  // namespace

int PropertyName::id(std::string_view name) {
    Table& t = table();
    if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
    t.names.emplace_back(name);
    // The first name gets 0, the second 1.
    const int id = static_cast<int>(t.names.size()) - 1;
    // The key views the stored copy, not the caller's text, which may be gone after the call.
    t.ids.emplace(t.names.back(), id);
    return id;
}

int PropertyName::find(std::string_view name) {
    Table& t = table();
    auto it = t.ids.find(name);
    return it == t.ids.end() ? -1 : it->second;
}

const std::string& PropertyName::name(int id) {
    static const std::string empty;
    Table& t = table();
    // Negative ids, such as the -1 from find(), land here too.
    if (id < 0 || static_cast<size_t>(id) >= t.names.size()) return empty;
    return t.names[static_cast<size_t>(id)];
}

}  // namespace eng
