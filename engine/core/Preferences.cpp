#include "engine/core/Preferences.h"

namespace eng {

// A key holds one type: reading it as the other type gives the default, as an absent key does.
std::int32_t MemoryPreferences::getInt(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && !it->second.isFloat ? it->second.i : 0;
}
float MemoryPreferences::getFloat(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.isFloat ? it->second.f : 0.0f;
}
void MemoryPreferences::setInt(std::string_view key, std::int32_t value) {
    values_[std::string(key)] = Value{false, value, 0};
}
void MemoryPreferences::setFloat(std::string_view key, float value) {
    values_[std::string(key)] = Value{true, 0, value};
}
bool MemoryPreferences::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::vector<StoredKey> MemoryPreferences::storedKeys() const {
    std::vector<StoredKey> keys;
    keys.reserve(values_.size());
    for (const auto& [key, v] : values_) keys.push_back(StoredKey{key, v.isFloat, v.i, v.f});
    return keys;
}

}  // namespace eng
