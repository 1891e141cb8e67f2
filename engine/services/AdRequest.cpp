/*
 * Collects the parts of an ad request through chained calls and checks them on demand. Each
 * builder call writes straight into the one request the builder holds, and build() hands out a
 * copy, so the builder can go on being used. Nothing is checked while building: validate() looks
 * at devices, keywords and extras in that order and reports the first problem only.
 */
#include "engine/services/AdRequest.h"

#include <algorithm>
#include <cctype>

namespace eng {

AdRequest::Builder& AdRequest::Builder::addTestDevice(std::string_view id) {
    request_.testDevices_.emplace_back(id);
    return *this;
}

AdRequest::Builder& AdRequest::Builder::addKeyword(std::string_view keyword) {
    request_.keywords_.emplace_back(keyword);
    return *this;
}

AdRequest::Builder& AdRequest::Builder::tagForChildDirectedTreatment(bool childDirected) {
    request_.childDirected_ = childDirected;
    return *this;
}

AdRequest::Builder& AdRequest::Builder::addExtra(std::string_view key, std::string_view value) {
    // A repeated key replaces the earlier value, whereas devices and keywords add up, duplicates
    // included.
    request_.extras_[std::string(key)] = std::string(value);
    return *this;
}

std::string AdRequest::validate() const {
    for (const auto& d : testDevices_) {
        bool hex32 = d.size() == 32 &&
                     std::all_of(d.begin(), d.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
        if (d != kEmulator && !hex32) return "test device \"" + d + "\" is not a 32-digit hexadecimal id";
    }
    for (const auto& k : keywords_)
        if (k.empty()) return "empty keyword";
    for (const auto& [key, value] : extras_)
        if (key.empty()) return "extra with an empty key";
    return {};
}

}  // namespace eng
