#pragma once
// A value of the preferences store and a change to one key, as the store keeps and hands them
// to its writer.

#include <cstdint>
#include <string>

namespace eng {

struct PrefValue {
    bool isFloat = false;  // which of the two fields holds the value
    std::int32_t i = 0;  // the value of an integer key
    float f = 0.0f;  // the value of a float key (any float, NaN and infinities included)
};

struct PrefChange {
    std::string key;  // case-sensitive, any bytes
    PrefValue value;  // the value the key holds after the change
};

}  // namespace eng
