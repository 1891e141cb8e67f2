/*
 * Checks only the form of a push application id, taking hexadecimal digits in either case.
 */
#include "engine/services/PushService.h"

#include <cctype>

namespace eng {

bool PushService::isValidAppId(std::string_view id) {
    if (id.size() != 36) return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        // Counted from 0, groups of 8, 4, 4 and 4 digits put the dashes here: 8, then 8 + 5 = 13,
        // 18 and 23.
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? id[i] != '-' : !std::isxdigit(static_cast<unsigned char>(id[i]))) return false;
    }
    return true;
}

}  // namespace eng
