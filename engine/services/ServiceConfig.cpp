/*
 * Keeps the service identifiers in one flat map from "section.name" to text, filled from built-in
 * values or from a JSON file. load() reads the file and passes its text to parse(); if either step
 * fails, the built-in values are used instead. The two sources are not merged: once a file parses,
 * a key it leaves out reads as empty, even when a built-in value exists.
 */
#include "engine/services/ServiceConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonDocument.h"
#include "engine/core/Log.h"
#include "engine/core/WholeFile.h"

namespace eng {

ServiceConfig ServiceConfig::defaults() {
    // Sandbox identifiers: no network or store knows them, so nothing real is ever contacted.
    ServiceConfig c;
    c.values_ = {
        {"networkA.appId", "sandbox-a-app-0001"},
        {"networkA.bannerUnit", "sandbox-a-banner-0001"},
        {"networkA.interstitialUnit", "sandbox-a-interstitial-0001"},
        {"networkA.rewardedUnit", "sandbox-a-rewarded-0001"},
        {"networkA.testDevice", "5ab6c4166c60f7d54552702c1ebb13ad"},
        {"networkB.appId", "sandbox-b-app-0001"},
        {"networkB.signature", "sandbox-b-signature-0001"},
        {"networkC.gameId", "1000001"},
        {"push.appId", "00000000-0000-4000-8000-000000000001"},
        {"links.storePage", "market://details?id=com.example.seachase"},
        {"links.developerPage", "https://store.example.com/developer?id=Example+Games"},
        {"links.otherTitle", "market://details?id=com.example.seachase.rivers"},
        {"links.privacyPolicy", "https://www.example.com/seachase/privacy.html"},
        {"links.storeWebPrefix", "https://store.example.com/apps/details?id="},
    };
    return c;
}

ServiceConfig ServiceConfig::load(const std::string& path) {
    std::string text;
    if (!WholeFile::read(path, text)) {
        logWarning("ServiceConfig: cannot read " + path + "; using the built-in identifiers");
        return defaults();
    }
    ServiceConfig c;
    std::string error;
    if (!c.parse(text, error)) {
        logWarning("ServiceConfig: " + path + ": " + error + "; using the built-in identifiers");
        return defaults();
    }
    return c;
}

bool ServiceConfig::parse(std::string_view json, std::string& error) {
    nlohmann::json doc;
    if (!JsonDocument::parse(json, doc, error)) return false;
    if (!doc.is_object()) {
        error = "expected an object of sections";
        return false;
    }
    // Gathered in a local map and moved in at the end, so a failed parse leaves values_ as it was,
    // and a successful one drops all earlier entries, those given to set() included.
    std::map<std::string, std::string, std::less<>> values;
    for (const auto& [section, body] : doc.items()) {
        if (!body.is_object()) continue;  // comments and keys of other tools
        // Strings and whole numbers are kept: a gameId of 1000001 under networkC becomes
        // "networkC.gameId" with the text "1000001". Values such as 1.5, true or null are left out
        // and read as missing.
        for (const auto& [name, value] : body.items()) {
            // A whole number keeps its digits as written, however long.
            if (value.is_string()) values[section + "." + name] = value.get<std::string>();
            else if (value.is_number_integer()) values[section + "." + name] = value.dump();
        }
    }
    values_ = std::move(values);
    return true;
}

std::string ServiceConfig::get(std::string_view key) const {
    // The map compares with std::less<>, so the view is looked up without building a string.
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

}  // namespace eng
