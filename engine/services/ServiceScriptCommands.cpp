/*
 * Gives scripts commands that steer the sandbox services and check what they did. Each handler
 * finds the system it needs, checks its arguments, then acts or compares; it returns false with a
 * message in error when something is missing, malformed or not as expected. Steering commands
 * change state such as the reachability, the fill of an ad kind or the ad on screen, while checks
 * such as "ads shown" and "link opened" only read it. The ads and push commands refuse to run
 * without the sandbox networks.
 */
#include "engine/services/ServiceScriptCommands.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/ScriptCommands.h"
#include "engine/services/Services.h"
#include "engine/services/sandbox/SandboxNetworkA.h"
#include "engine/services/sandbox/SandboxNetworkB.h"
#include "engine/services/sandbox/SandboxNetworkC.h"
#include "engine/services/sandbox/SandboxPush.h"
#include "engine/services/sandbox/SandboxStage.h"

namespace eng {

namespace {

using Args = std::vector<std::string>;
using Out = std::vector<std::string>;

// The whole text has to be the number: "12x" stops at the x and is refused, as are an empty text
// and a leading '+' or blank. out may have been written even then, so use it only after true.
bool toInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// stod throws on text without a number and on one out of range, which the catch turns into a
// refusal. It would read "5s" as 5, hence the comparison of the used length. The range is 0 to
// 3600, both included, and NaN fails it too.
bool toSeconds(const std::string& s, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && out >= 0 && out <= 3600;
    } catch (...) {
        return false;
    }
}

// Null comes with the reason already in error, so callers just return false. A non-null result has
// a sandbox(), which is why they dereference that without a test of their own.
Services* sandboxServices(Engine& engine, std::string& error) {
    Services* s = Services::of(engine);
    if (!s) error = "the services are not installed";
    else if (!s->sandbox()) error = "the ad networks are not the sandbox ones";
    else return s;
    return nullptr;
}

bool networkCommand(Engine& engine, const Args& args, std::string& error, Out& out) {
    NetSystem* net = engine.system<NetSystem>();
    if (!net) {
        error = "the network system is not installed";
        return false;
    }
    if (args.size() != 1) {
        error = "usage: network off|wifi|carrier|system";
        return false;
    }
    const std::string& w = args[0];
    if (w == "off") net->reachability().setOverride(NetworkReach::NotReachable);
    else if (w == "wifi") net->reachability().setOverride(NetworkReach::ViaLocalAreaNetwork);
    else if (w == "carrier") net->reachability().setOverride(NetworkReach::ViaCarrierDataNetwork);
    else if (w == "system") net->reachability().setOverride(std::nullopt);
    else {
        error = "usage: network off|wifi|carrier|system";
        return false;
    }
    // The status is read back after the change and not echoed from the argument, so after
    // "system", which passes no override, the line names the reachability found at that moment.
    out.push_back(std::string("network: ") + networkReachName(net->reachability().status()));
    return true;
}

// Needs at least three arguments, since it indexes them at once; adsCommand() checks that before
// the call. The upper count is checked per network, because only B takes a fourth word, the
// location.
bool adsStateCommand(Services& s, const Args& args, std::string& error, Out& out) {
    const std::string& net = args[0];
    const std::string& kind = args[1];
    const std::string& state = args[2];
    SandboxConfig& cfg = s.sandbox()->config();
    if (net == "A") {
        // Points at the setting to change, or is null for an unknown kind, which the next test has
        // to catch before the write through it.
        SandboxFill* fill = kind == "banner" ? &cfg.aBanner
                            : kind == "interstitial" ? &cfg.aInterstitial
                            : kind == "rewardedVideo" ? &cfg.aRewardedVideo : nullptr;
        if (!fill || (state != "fill" && state != "nofill") || args.size() != 3) {
            error = "usage: ads A banner|interstitial|rewardedVideo fill|nofill";
            return false;
        }
        fill->fill = state == "fill";
    } else if (net == "B") {
        bool known = kind == "interstitial" || kind == "rewardedVideo";
        if (!known || (state != "ready" && state != "notready") || args.size() > 4) {
            error = "usage: ads B interstitial|rewardedVideo ready|notready [location]";
            return false;
        }
        std::string location = args.size() == 4 ? args[3] : std::string(AdNetworkB::kDefaultLocation);
        s.sandboxB()->setReady(kind == "interstitial" ? AdKindB::Interstitial : AdKindB::RewardedVideo, location,
                               state == "ready");
    } else if (net == "C") {
        // For C the second word is a placement name, not a fixed kind, so it is passed on without
        // a check against a list.
        if ((state != "ready" && state != "notready") || args.size() != 3) {
            error = "usage: ads C <placement> ready|notready";
            return false;
        }
        s.sandboxC()->setReady(kind, state == "ready");
    } else {
        error = "unknown ad network \"" + net + "\" (A, B or C)";
        return false;
    }
    out.push_back("ads " + net + " " + kind + ": " + state);
    return true;
}

bool adsCommand(Engine& engine, const Args& args, std::string& error, Out& out) {
    Services* s = sandboxServices(engine, error);
    if (!s) return false;
    SandboxStage& stage = *s->sandbox();
    if (args.empty()) {
        error = "usage: ads <network> <kind> <state> | close|finish|skip|click | tap | display | shown | onscreen";
        return false;
    }
    const std::string& verb = args[0];
    if (verb == "close" || verb == "finish" || verb == "skip" || verb == "click") {
        // The four verbs match the ways a viewer can end an ad. The verb is not compared with the
        // kind of ad: "finish" is passed on for an interstitial as well.
        AdOutcome o = verb == "close" ? AdOutcome::Closed
                      : verb == "finish" ? AdOutcome::Finished
                      : verb == "skip" ? AdOutcome::Skipped : AdOutcome::Clicked;
        const PresentedAd* ad = stage.current();
        if (!ad) {
            error = "no ad is on screen";
            return false;
        }
        // The line is put together before the ad is ended, because ad points at the stage's
        // current ad and should not be read after endCurrent().
        out.push_back("ads: " + verb + " " + ad->network + " " + ad->kind);
        stage.endCurrent(o);
        return true;
    }
    if (verb == "tap") {
        if (!s->sandboxA()->tapBanner()) {
            error = "no banner is on screen";
            return false;
        }
        return true;
    }
    if (verb == "display") {
        double seconds = 0;
        // toSeconds() sets the limits, so "ads display 4000" gets the usage line and leaves the
        // setting alone.
        if (args.size() != 2 || !toSeconds(args[1], seconds)) {
            error = "usage: ads display <seconds, 0 = until closed>";
            return false;
        }
        stage.config().displaySeconds = seconds;
        return true;
    }
    if (verb == "cap") {
        double seconds = 0;
        if (args.size() != 2 || !toSeconds(args[1], seconds) || seconds < 0) {
            error = "usage: ads cap <seconds between interstitials, 0 = no cap>";
            return false;
        }
        stage.config().interstitialCapSeconds = seconds;
        return true;
    }
    if (verb == "shown") {
        int expected = 0;
        if (args.size() != 4 || !toInt(args[3], expected)) {
            error = "usage: ads shown <A|B|C> <kind> <count>";
            return false;
        }
        // The count has to match exactly: three shows fail an expected 2. A match passes without
        // printing a line.
        int got = stage.shownCount(args[1], args[2]);
        if (got != expected) {
            error = "ads " + args[1] + " " + args[2] + " shown " + std::to_string(got) + " times, expected " +
                    std::to_string(expected);
            return false;
        }
        return true;
    }
    if (verb == "onscreen") {
        const PresentedAd* ad = stage.current();
        std::string now = ad ? ad->network + " " + ad->kind : "none";
        std::string want;
        // Joins the words after the verb with single blanks, so "ads onscreen B interstitial" is
        // compared as "B interstitial" with the network and kind of the current ad. A placement
        // name containing single blanks therefore works too, and "none" matches when no ad is up.
        for (std::size_t i = 1; i < args.size(); ++i) want += (i > 1 ? " " : "") + args[i];
        if (want.empty()) {
            error = "usage: ads onscreen <A|B|C> <kind> | none";
            return false;
        }
        if (want != now) {
            error = "on screen: " + now + ", expected " + want;
            return false;
        }
        return true;
    }
    // No verb matched, so the words are taken as a network, a kind and a state. A mistyped verb
    // with fewer than three words ends here as well.
    if (args.size() < 3) {
        error = "usage: ads <A|B|C> <kind> <state>";
        return false;
    }
    return adsStateCommand(*s, args, error, out);
}

bool pushCommand(Engine& engine, const Args& args, std::string& error, Out& out) {
    Services* s = sandboxServices(engine, error);
    if (!s) return false;
    SandboxPush& push = *s->sandboxPush();
    if (args.size() == 1 && args[0] == "open") {
        if (!push.openLatest()) {
            error = "no notification was shown";
            return false;
        }
        return true;
    }
    int expected = 0;
    // When the count is not a whole number, toInt() fails and control falls through to the usage
    // line at the end.
    if (args.size() == 2 && args[0] == "delivered" && toInt(args[1], expected)) {
        auto got = static_cast<int>(push.delivered().size());
        if (got != expected) {
            error = "push delivered " + std::to_string(got) + " notifications, expected " + std::to_string(expected);
            return false;
        }
        out.push_back("push: " + std::to_string(got) + " delivered");
        return true;
    }
    error = "usage: push open | push delivered <count>";
    return false;
}

bool linkCommand(Engine& engine, const Args& args, std::string& error, Out&) {
    // Asks for the services directly and not through sandboxServices(), so this check also works
    // when the ad networks are not the sandbox ones.
    Services* s = Services::of(engine);
    if (!s) {
        error = "the services are not installed";
        return false;
    }
    if (args.size() != 2 || args[0] != "opened") {
        error = "usage: link opened <url>";
        return false;
    }
    const auto& opened = s->links().opened();
    if (std::find(opened.begin(), opened.end(), args[1]) == opened.end()) {
        error = "link " + args[1] + " was not opened" +
                (opened.empty() ? std::string(" (none was)") : " (last: " + opened.back() + ")");
        return false;
    }
    return true;
}

bool webCommand(Engine& engine, const Args& args, std::string& error, Out& out) {
    NetSystem* net = engine.system<NetSystem>();
    if (!net) {
        error = "the network system is not installed";
        return false;
    }
    if (args.size() != 3 || args[0] != "serve") {
        error = "usage: web serve <url prefix> <folder in the data folder>";
        return false;
    }
    std::string why;
    // An empty result counts as failure, and the message then carries the reason from why. The
    // folder name is cut to 200 characters there to keep the message short.
    std::string folder = engine.assets().lookUp(args[2], why);
    if (folder.empty()) {
        error = "web: the folder '" + args[2].substr(0, 200) + "' cannot be looked up: " + why;
        return false;
    }
    net->serveFolder(args[1], folder);
    out.push_back("web: " + args[1] + " served from " + folder);
    return true;
}

}  // namespace

// Adds the five commands to the shared ScriptCommands object; they can be used only after this has
// run. Each entry gives the name, the usage text, a description and the handler. The usage texts
// here are separate from those in the handlers' error messages, so a change of syntax has to be
// made in both.
void registerServiceScriptCommands() {
    ScriptCommands& c = ScriptCommands::get();
    c.add("network", "network off|wifi|carrier|system", "the reachability the game sees", networkCommand);
    c.add("ads",
          "ads A|B|C <kind> fill|nofill|ready|notready [location] | ads close|finish|skip|click|tap | ads cap <s> | "
          "ads display <s> | ads shown <net> <kind> <n> | ads onscreen <net> <kind>|none",
          "the sandbox ad networks: their fill, the ad on screen, and checks of what was shown", adsCommand);
    c.add("push", "push open | push delivered <count>", "opens the app from a notification, or checks the posts delivered",
          pushCommand);
    c.add("link", "link opened <url>", "checks that the link opener was asked for that address", linkCommand);
    c.add("web", "web serve <url prefix> <folder>", "answers requests under the prefix from a folder of the data",
          webCommand);
}

}  // namespace eng
