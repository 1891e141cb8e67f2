#pragma once
// The identifiers of the outside services for this build, read from one file
// (config/services.json in the data folder): ad application and ad-unit ids, the video network's
// game id, the push application id, store and web links, the promotion descriptor location.
//
// The file is a JSON object of sections holding texts; a key is read as "section.name"
// ("networkA.appId"). Unknown keys are ignored and missing keys read as empty, so a build can
// leave a service out. A file that cannot be read or parsed logs one line and gives the defaults.

#include <map>
#include <string>
#include <string_view>

namespace eng {

class ServiceConfig {
public:
    // Built-in values (the same as the shipped file, but for the promotion descriptor location,
    // which only the file gives) when no file is read.
    static ServiceConfig defaults();
    // Reads the file; on failure logs one line and returns defaults().
    static ServiceConfig load(const std::string& path);
    // Parses JSON text; false (and the config unchanged) when it is not an object of sections.
    bool parse(std::string_view json, std::string& error);

    // The text under "section.name", or empty.
    std::string get(std::string_view key) const;
    void set(const std::string& key, std::string value) { values_[key] = std::move(value); }

    // ---- The identifiers the game and the engine use ------------------------------------
    std::string networkAAppId() const { return get("networkA.appId"); }
    std::string networkABannerUnit() const { return get("networkA.bannerUnit"); }
    std::string networkAInterstitialUnit() const { return get("networkA.interstitialUnit"); }
    std::string networkARewardedUnit() const { return get("networkA.rewardedUnit"); }
    // The second test device of ad requests: 32 hexadecimal digits.
    std::string networkATestDevice() const { return get("networkA.testDevice"); }
    std::string networkBAppId() const { return get("networkB.appId"); }
    std::string networkBSignature() const { return get("networkB.signature"); }
    // Decimal digits.
    std::string networkCGameId() const { return get("networkC.gameId"); }
    // 36 characters, 8-4-4-4-12 hexadecimal groups.
    std::string pushAppId() const { return get("push.appId"); }
    std::string storePageLink() const { return get("links.storePage"); }
    std::string developerPageLink() const { return get("links.developerPage"); }
    std::string otherTitleLink() const { return get("links.otherTitle"); }
    std::string privacyPolicyLink() const { return get("links.privacyPolicy"); }
    // Where a store link opens on a desktop: this prefix followed by the application id.
    std::string storeWebPrefix() const { return get("links.storeWebPrefix"); }
    std::string descriptorUrl() const { return get("promo.descriptorUrl"); }

private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace eng
