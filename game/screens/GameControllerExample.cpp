/*
 * Starts the push service for the menu, logs its events and state changes, and posts a delayed
 * test notification on request. onFirstFrame configures and initialises the service, then attaches
 * three observers whose ids are kept for detachObservers. Pushhhhh asks for the device's ids and
 * posts from the callback. The status text and the posted flag are static, so they are shared by
 * successive menus and stay valid in callbacks that run after a menu is gone.
 */
#include "game/screens/GameControllerExample.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/services/PushService.h"
#include "engine/services/Services.h"
#include "engine/services/UtcDateTime.h"

namespace game {

namespace {

const char* permissionName(eng::PushPermissionState::Status s) {
    switch (s) {
        case eng::PushPermissionState::Status::Denied: return "denied";
        case eng::PushPermissionState::Status::Authorized: return "authorised";
        default: return "not determined";
    }
}

std::string dataText(const std::map<std::string, std::string>& data) {
    // Starts as an object because a default json value is null: with no data this gives {} rather
    // than null.
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : data) j[k] = v;
    return j.dump();
}

// The handlers outlive the menu inside the service, so they hold nothing of it.
void notificationReceived(const eng::PushNotification& n) {
    eng::logInfo("GameControllerExample: notification received: " + n.body + " " + dataText(n.additionalData));
}

void notificationOpened(const eng::PushOpenedResult& r) {
    eng::logInfo("GameControllerExample: notification opened: " + r.notification.body + " " +
                 dataText(r.notification.additionalData));
}

long long utcNow() {
    using namespace std::chrono;
    // Whole seconds since 1970 in UTC, the unit testNotification expects; the fraction is dropped.
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

GameControllerExample::~GameControllerExample() { detachObservers(); }

void GameControllerExample::onDetached() { detachObservers(); }

// Runs from both onDetached and the destructor; clearing observed_ makes the second call do
// nothing. The remembered pointer is compared with the engine's current service before use, so
// observers are not detached through a service that is no longer there.
void GameControllerExample::detachObservers() {
    if (!observed_) return;
    // The service lives as long as the engine's systems; the menu goes with its scene.
    if (eng::Services* s = eng::Services::of(engine()); s && &s->push() == observed_) {
        observed_->permissionChanged.detach(permissionObserver_);
        observed_->subscriptionChanged.detach(subscriptionObserver_);
        observed_->emailSubscriptionChanged.detach(emailObserver_);
    }
    observed_ = nullptr;
}

// The flag belongs to the instance, so a later menu logs the missing service once more.
eng::PushService* GameControllerExample::service() {
    eng::Services* s = eng::Services::of(engine());
    if (!s) {
        if (!missingServiceLogged_)
            eng::logWarning("GameControllerExample: no push service in this run; notifications are skipped");
        missingServiceLogged_ = true;
        return nullptr;
    }
    return &s->push();
}

void GameControllerExample::onFirstFrame() {
    status_.clear();
    eng::PushService* push = service();
    if (!push) return;
    push->setLogLevel(eng::PushLogLevel::Verbose, eng::PushLogLevel::None);
    // Log level and consent requirement are set before startInit, so they are already in place
    // when initialisation begins.
    push->setRequiresUserPrivacyConsent(requiresUserPrivacyConsent);
    const std::string appId = eng::Services::of(engine())->config().pushAppId();
    push->startInit(appId)
        .handleNotificationReceived(notificationReceived)
        .handleNotificationOpened(notificationOpened)
        .endInit();
    push->setInFocusDisplay(eng::InFocusDisplay::Notification);

    // Drops observers left from an earlier call; otherwise their ids would be overwritten below
    // and they could no longer be detached.
    detachObservers();
    observed_ = push;
    permissionObserver_ = push->permissionChanged.attach([](const auto& c) {
        eng::logInfo(std::string("GameControllerExample: permission changed from ") + permissionName(c.from.status) +
                     " to " + permissionName(c.to.status));
    });
    subscriptionObserver_ = push->subscriptionChanged.attach([](const auto& c) {
        eng::logInfo(std::string("GameControllerExample: subscription changed from ") +
                     (c.from.subscribed ? "subscribed" : "not subscribed") + " to " +
                     (c.to.subscribed ? "subscribed" : "not subscribed") + " (user " + c.to.userId + ")");
    });
    emailObserver_ = push->emailSubscriptionChanged.attach([](const auto& c) {
        eng::logInfo(std::string("GameControllerExample: e-mail subscription changed to ") +
                     (c.to.subscribed ? "subscribed" : "not subscribed"));
    });

    // The observers report only changes, so the starting state is read and logged once here.
    const eng::PushPermissionState permission = push->permissionState();
    const eng::PushSubscriptionState subscription = push->subscriptionState();
    eng::logInfo(std::string("GameControllerExample: permission ") + permissionName(permission.status) +
                 (permission.hasPrompted ? ", prompted" : ", not prompted") + "; " +
                 (subscription.subscribed ? "subscribed" : "not subscribed"));
}

// The doubled braces make contents an object keyed by language, and the explicit array keeps a
// single user id in a list. The send time is an absolute UTC moment, not a delay: a call at second
// 1000 with the 30-second lead passes 1030.
std::string GameControllerExample::testNotification(const std::string& userId, long long sendAfterUnixSeconds) {
    nlohmann::json j;
    j["contents"] = {{"en", "Test Message"}};
    j["include_player_ids"] = nlohmann::json::array({userId});
    j["send_after"] = eng::UtcDateTime::formatUniversalFull(sendAfterUnixSeconds);
    return j.dump();
}

void GameControllerExample::Pushhhhh() {
    eng::PushService* push = service();
    if (!push) return;
    // The callback captures the service pointer and not the menu, since the ids may arrive after
    // the menu has gone.
    push->idsAvailable([push](const std::string& userId, const std::string& pushToken) {
        eng::logInfo("aaaa");
        // Returning before the flag is set lets a later request try again once the device has a
        // token.
        if (pushToken.empty()) {
            status_ = "ERROR: Device is not registered.";
            return;
        }
        if (testPosted_) return;
        // Set before posting, so a second ids callback cannot post again while the first post is
        // under way. A failed post leaves it set too.
        testPosted_ = true;
        const std::string notification = testNotification(userId, utcNow() + kSendAfterSeconds);
        status_ = "Posting test notification now.";
        push->postNotification(
            notification,
            [](const std::string& response) { status_ = "Notification posted successful! " + response; },
            [](const std::string& message) { status_ = "Notification failed to post: " + message; });
    });
}

void GameControllerExample::describe(eng::TypeBuilder<GameControllerExample>& type) {
    type.handler("Pushhhhh", &GameControllerExample::Pushhhhh);
}

}  // namespace game
