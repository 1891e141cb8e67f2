/*
 * Fills the ad sandbox's settings from a JSON text. Small readers each check one key and write its
 * value only when the key is there, so what is left out keeps its default; a bad value throws
 * BadKey, which parse turns into an error text. The load step then has three outcomes: the file's
 * settings, plain defaults when the file cannot be read, and nothing ready when its text is
 * refused.
 */
#include "engine/services/sandbox/SandboxConfig.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/JsonDocument.h"
#include "engine/core/Log.h"
#include "engine/core/WholeFile.h"

namespace eng {

namespace {

using nlohmann::json;

// Carries a message naming the key by its full path from a nested reader up to the single catch in
// parse, which catches this type only.
struct BadKey : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const json* member(const json& obj, const char* key) { return JsonDocument::member(obj, key); }

void readBool(const json& obj, const char* key, const std::string& where, bool& out) {
    if (const json* v = member(obj, key)) {
        if (!v->is_boolean()) throw BadKey(where + key + " must be true or false");
        out = v->get<bool>();
    }
}

// out is written only after every check has passed. The limit of 3600 applies even where negatives
// are allowed.
void readSeconds(const json& obj, const char* key, const std::string& where, double& out, bool allowNegative) {
    if (const json* v = member(obj, key)) {
        double d = 0;
        if (!JsonDocument::number(v, d)) throw BadKey(where + key + " must be a number of seconds");
        if (!allowNegative && d < 0) throw BadKey(where + key + " must not be negative");
        if (d > 3600) throw BadKey(where + key + " must be at most 3600 seconds");
        out = d;
    }
}

void readText(const json& obj, const char* key, const std::string& where, std::string& out) {
    if (const json* v = member(obj, key)) {
        if (!v->is_string()) throw BadKey(where + key + " must be a text");
        out = v->get<std::string>();
    }
}

// Null means the key is absent, and callers then skip the whole group; a present value of another
// type throws.
const json* section(const json& obj, const char* key, const std::string& where) {
    const json* v = member(obj, key);
    if (v && !v->is_object()) throw BadKey(where + key + " must be an object");
    return v;
}

void readFill(const json& obj, const char* key, const std::string& where, SandboxFill& out) {
    if (const json* s = section(obj, key, where)) {
        // Lengthens the path for messages: "networkA." and "banner" lead to
        // "networkA.banner.latencySeconds must not be negative".
        std::string w = where + key + ".";
        readBool(*s, "fill", w, out.fill);
        readSeconds(*s, "latencySeconds", w, out.latencySeconds, false);
        readText(*s, "failureMessage", w, out.failureMessage);
    }
}

}  // namespace

SandboxConfig SandboxConfig::nothingReady() {
    SandboxConfig c;
    for (SandboxFill* f : {&c.aBanner, &c.aInterstitial, &c.aRewardedVideo, &c.bInterstitial, &c.bRewardedVideo})
        f->fill = false;
    // Placements the defaults list stay listed, only not ready. Latencies and other settings keep
    // their defaults as well.
    for (auto& [name, p] : c.cPlacements) p.ready = false;
    return c;
}

SandboxConfig SandboxConfig::load(const std::string& path) {
    std::string text;
    if (!WholeFile::read(path, text)) {
        logInfo("Ad sandbox: no " + path + "; every network fills with the default latencies");
        return SandboxConfig{};
    }
    SandboxConfig c;
    std::string error;
    if (!c.parse(text, error)) {
        logWarning("Ad sandbox: " + path + ": " + error + "; no network will have an ad ready");
        return nothingReady();
    }
    return c;
}

bool SandboxConfig::parse(std::string_view text, std::string& error) {
    json doc;
    if (!JsonDocument::parse(text, doc, error)) return false;
    if (!doc.is_object()) {
        error = "expected an object";
        return false;
    }
    // Works on a fresh object and moves it over *this only at the end: a refused text leaves *this
    // untouched, and an accepted one resets omitted keys to their defaults instead of keeping
    // earlier values.
    SandboxConfig c;
    try {
        // Of the times read here only displaySeconds may be negative.
        readSeconds(doc, "displaySeconds", "", c.displaySeconds, true);
        readSeconds(doc, "interstitialCapSeconds", "", c.interstitialCapSeconds, false);
        if (const json* a = section(doc, "networkA", "")) {
            readFill(*a, "banner", "networkA.", c.aBanner);
            readFill(*a, "interstitial", "networkA.", c.aInterstitial);
            readFill(*a, "rewardedVideo", "networkA.", c.aRewardedVideo);
            if (const json* r = section(*a, "reward", "networkA.")) {
                readText(*r, "type", "networkA.reward.", c.aRewardType);
                if (const json* amount = member(*r, "amount")) {
                    double amt = 0;
                    // Zero is accepted, and no upper limit applies.
                    if (!JsonDocument::number(amount, amt) || amt < 0)
                        throw BadKey("networkA.reward.amount must be a number >= 0");
                    c.aRewardAmount = amt;
                }
            }
        }
        if (const json* b = section(doc, "networkB", "")) {
            readFill(*b, "interstitial", "networkB.", c.bInterstitial);
            readFill(*b, "rewardedVideo", "networkB.", c.bRewardedVideo);
            readBool(*b, "autoCache", "networkB.", c.bAutoCache);
        }
        if (const json* cs = section(doc, "networkC", "")) {
            readBool(*cs, "supported", "networkC.", c.cSupported);
            readSeconds(*cs, "latencySeconds", "networkC.", c.cLatencySeconds, false);
            readText(*cs, "defaultPlacement", "networkC.", c.cDefaultPlacement);
            if (const json* ps = section(*cs, "placements", "networkC.")) {
                // A placements object replaces the default list rather than adding to it, so an
                // empty one leaves no placements; without the key the default list stays.
                c.cPlacements.clear();
                for (const auto& [name, v] : ps->items()) {
                    SandboxPlacement p;
                    // Plain true or false is the short form for ready alone; rewarded then keeps
                    // the default of SandboxPlacement, as does either key when an object omits it.
                    if (v.is_boolean()) {
                        p.ready = v.get<bool>();
                    } else if (v.is_object()) {
                        std::string w = "networkC.placements." + name + ".";
                        readBool(v, "ready", w, p.ready);
                        readBool(v, "rewarded", w, p.rewarded);
                    } else {
                        throw BadKey("networkC.placements." + name + " must be true, false or an object");
                    }
                    c.cPlacements[name] = p;
                }
            }
        }
        if (const json* p = section(doc, "push", "")) {
            readSeconds(*p, "latencySeconds", "push.", c.pushLatencySeconds, false);
            readBool(*p, "registered", "push.", c.pushRegistered);
            readText(*p, "userId", "push.", c.pushUserId);
            readText(*p, "pushToken", "push.", c.pushToken);
        }
    } catch (const BadKey& e) {
        error = e.what();
        return false;
    }
    *this = std::move(c);
    return true;
}

}  // namespace eng
