/*
 * Simulates a push service on the shared stage. initialise() checks the settings and, once any
 * required consent is there, queues a registration that fills in the permission and subscription,
 * raises their change events and answers callers waiting for ids. After that postNotification()
 * checks a JSON request, answers it and queues a delivery to this device; deliver() records the
 * notification, and openLatest() plays the user opening it.
 */
#include "engine/services/sandbox/SandboxPush.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/JsonDocument.h"
#include "engine/core/Log.h"
#include "engine/services/UtcDateTime.h"

namespace eng {

namespace {

using nlohmann::json;

// Whole seconds since the Unix epoch, the unit in which postNotification() subtracts the present
// from send_after.
std::int64_t systemUtcSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// An object of texts, e.g. language -> text. False when it is anything else.
bool readTexts(const json& v, std::map<std::string, std::string>& out) {
    // An empty object passes, so a caller that needs a text checks for that itself. On failure out
    // may hold the entries read before the bad one.
    if (!v.is_object()) return false;
    for (const auto& [k, text] : v.items()) {
        if (!text.is_string()) return false;
        out[k] = text.get<std::string>();
    }
    return true;
}

// English wins; otherwise the first key in map order is used, so de is taken from de and fr. No
// texts give an empty string.
std::string pickLanguage(const std::map<std::string, std::string>& texts) {
    auto en = texts.find("en");
    if (en != texts.end()) return en->second;
    return texts.empty() ? std::string() : texts.begin()->second;
}

bool plausibleEmail(const std::string& e) {
    auto at = e.find('@');
    if (at == std::string::npos || at == 0 || e.find('@', at + 1) != std::string::npos) return false;
    auto dot = e.find('.', at + 2);
    if (dot == std::string::npos || dot + 1 >= e.size()) return false;
    return std::none_of(e.begin(), e.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
}

}  // namespace

SandboxPush::SandboxPush(SandboxStage& stage) : stage_(stage), utcNow_(systemUtcSeconds) {}

void SandboxPush::log(PushLogLevel level, const std::string& text) const {
    // A larger number means more detail: a message passes when its level is not above logLevel_.
    if (level == PushLogLevel::None || static_cast<int>(level) > static_cast<int>(logLevel_)) return;
    std::string line = "Push: " + text;
    switch (level) {
        case PushLogLevel::Fatal:
        case PushLogLevel::Error: logError(line); break;
        case PushLogLevel::Warn: logWarning(line); break;
        case PushLogLevel::Info: logInfo(line); break;
        default: logDebug(line); break;
    }
}

void SandboxPush::setLogLevel(PushLogLevel logLevel, PushLogLevel visualLevel) {
    auto clampLevel = [](PushLogLevel l) {
        return static_cast<PushLogLevel>(std::clamp(static_cast<int>(l), 0, 6));
    };
    logLevel_ = clampLevel(logLevel);
    // The sandbox draws no alerts of its own; the level is kept for the window layer.
    visualLevel_ = clampLevel(visualLevel);
}

void SandboxPush::provideUserConsent(bool granted) {
    consentGiven_ = granted;
    // Starts the registration that initialise() held back. The two registration flags keep a
    // second grant from registering again.
    if (granted && initialised_ && !registering_ && !registered_) beginRegistration();
}

void SandboxPush::initialise(PushInitSettings settings) {
    if (initialised_) {
        log(PushLogLevel::Info, "already initialised");
        return;
    }
    // A refused id leaves initialised_ false, so a later call with a good id still goes through.
    if (!isValidAppId(settings.appId)) {
        logWarning("Push: application id \"" + settings.appId.substr(0, 64) +
                   "\" is not a 36-character 8-4-4-4-12 id; the service stays idle");
        return;
    }
    settings_ = std::move(settings);
    initialised_ = true;
    if (consentRequired_ && !consentGiven_) {
        log(PushLogLevel::Info, "waiting for the user's privacy consent");
        return;
    }
    beginRegistration();
}

void SandboxPush::beginRegistration() {
    registering_ = true;
    stage_.post(stage_.config().pushLatencySeconds, [this] {
        registering_ = false;
        registered_ = true;
        const SandboxConfig& cfg = stage_.config();
        PushPermissionState oldPermission = permission_;
        permission_ = {true, PushPermissionState::Status::Authorized};
        PushSubscriptionState oldSubscription = subscription_;
        subscription_.userId = cfg.pushUserId;
        subscription_.pushToken = cfg.pushRegistered ? cfg.pushToken : std::string();
        subscription_.subscribed = !subscription_.pushToken.empty();
        log(PushLogLevel::Info, "device registered as " + subscription_.userId);
        // Both states are complete before either event is raised, so a handler that reads them
        // sees the new permission and subscription together. An unchanged state raises nothing.
        if (!(oldPermission == permission_)) permissionChanged.raise({oldPermission, permission_});
        if (!(oldSubscription == subscription_)) subscriptionChanged.raise({oldSubscription, subscription_});
        // The list is moved out first, so a callback that calls idsAvailable() cannot disturb the
        // loop. registered_ is already true, so such a call is queued on the stage instead.
        auto waiting = std::move(idsWaiting_);
        idsWaiting_.clear();
        for (auto& cb : waiting)
            if (cb) cb(subscription_.userId, subscription_.pushToken);
    });
}

void SandboxPush::idsAvailable(std::function<void(const std::string&, const std::string&)> callback) {
    if (!callback) return;
    if (registered_) {
        stage_.post(0, [this, cb = std::move(callback)] { cb(subscription_.userId, subscription_.pushToken); });
        return;
    }
    idsWaiting_.push_back(std::move(callback));
}

void SandboxPush::setEmail(const std::string& email) {
    if (!plausibleEmail(email)) {
        std::string line = "\"";
        line.append(email, 0, 64);
        line += "\" is not an e-mail address";
        log(PushLogLevel::Warn, line);
        return;
    }
    if (!initialised_) {
        log(PushLogLevel::Warn, "setEmail before initialisation ignored");
        return;
    }
    stage_.post(stage_.config().pushLatencySeconds, [this, email] {
        PushEmailSubscriptionState old = email_;
        email_ = {email, "sandbox-email-user-0001", true};
        if (!(old == email_)) emailSubscriptionChanged.raise({old, email_});
    });
}

void SandboxPush::postNotification(const std::string& text, std::function<void(const std::string&)> onSuccess,
                                   std::function<void(const std::string&)> onFailure) {
    // Used only while this function runs, so capturing by reference is enough; the queued step
    // outlives it and therefore copies the callback and message.
    auto fail = [&](const std::string& message) {
        log(PushLogLevel::Warn, "post refused: " + message);
        if (onFailure) stage_.post(0, [cb = onFailure, message] { cb(message); });
    };
    if (!registered_) return fail("the device is not registered yet");

    json doc;
    std::string why;
    if (!JsonDocument::parse(text, doc, why)) return fail("the notification is not a JSON object: " + why);
    if (!doc.is_object()) return fail("the notification is not a JSON object");

    PushNotification n;
    std::map<std::string, std::string> contents;
    auto c = doc.find("contents");
    // A text is required here; headings and data below are optional, but a malformed one refuses
    // the whole post.
    if (c == doc.end() || !readTexts(*c, contents) || contents.empty())
        return fail("\"contents\" must map languages to texts");
    n.body = pickLanguage(contents);
    if (auto h = doc.find("headings"); h != doc.end()) {
        std::map<std::string, std::string> headings;
        if (!readTexts(*h, headings)) return fail("\"headings\" must map languages to texts");
        n.title = pickLanguage(headings);
    }
    if (auto d = doc.find("data"); d != doc.end() && !readTexts(*d, n.additionalData))
        return fail("\"data\" must map keys to texts");

    auto ids = doc.find("include_player_ids");
    if (ids == doc.end() || !ids->is_array() || ids->empty() ||
        !std::all_of(ids->begin(), ids->end(), [](const json& v) { return v.is_string(); }))
        return fail("\"include_player_ids\" must be a non-empty list of ids");
    // Other ids in the list are ignored as long as this device's user id is among them.
    bool toThisDevice = std::any_of(ids->begin(), ids->end(),
                                    [&](const json& v) { return v.get<std::string>() == subscription_.userId; });
    if (!toThisDevice) return fail("All included players are not subscribed");

    double latency = stage_.config().pushLatencySeconds;
    double delay = latency;
    if (auto s = doc.find("send_after"); s != doc.end()) {
        if (!s->is_string()) return fail("\"send_after\" must be a date-time text");
        auto when = UtcDateTime::parse(s->get<std::string>());
        if (!when) return fail("\"send_after\" is not a date and time: " + s->get<std::string>().substr(0, 64));
        double wait = static_cast<double>(*when - utcNow_());
        // With a latency of 1, a send_after 30 seconds ahead gives 30, while one 5 seconds in the
        // past gives a wait of -5 and so falls back to 1.
        delay = std::max(delay, wait);
    }

    // Numbered only after all the checks, so refused posts use up no id.
    n.id = "sandbox-notification-" + std::to_string(++posted_);
    std::string response = json{{"id", n.id}, {"recipients", 1}}.dump();
    // The reply comes after the latency even when the delivery is set for later.
    if (onSuccess) stage_.post(latency, [cb = std::move(onSuccess), response] { cb(response); });
    log(PushLogLevel::Debug, "notification " + n.id + " due in " + std::to_string(static_cast<long long>(delay)) + " s");
    stage_.post(delay, [this, n] { deliver(n); });
}

void SandboxPush::deliver(PushNotification n) {
    // Focus is judged at delivery, not when the notification was posted.
    n.appInFocus = inFocus_;
    // Out of focus a notification always goes to the system's tray.
    n.shown = !inFocus_ || inFocusDisplay_ != InFocusDisplay::None;
    // Kept even when not shown, and the received handler still gets it; openLatest() passes over
    // the hidden ones.
    delivered_.push_back(n);
    log(PushLogLevel::Info, "notification " + n.id + " received");
    if (settings_.received) settings_.received(n);
}

bool SandboxPush::openLatest() {
    for (auto it = delivered_.rbegin(); it != delivered_.rend(); ++it) {
        if (!it->shown) continue;
        // Copies the entry, so the queued step does not depend on delivered_ staying unchanged.
        // The entry stays in the list, so a second call can open it again.
        PushOpenedResult r{*it, PushOpenedResult::Action::Opened, {}};
        stage_.post(0, [this, r] {
            if (settings_.opened) settings_.opened(r);
        });
        return true;
    }
    return false;
}

}  // namespace eng
