#pragma once
// The push-notification service: initialised once with the application id, it registers the
// device, tells the game its ids, reports permission and subscription changes, hands received and
// opened notifications to the game's handlers, and posts notifications to devices.
//
// Every callback comes in a later frame than the call that caused it.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/services/ServiceEvent.h"

namespace eng {

// Levels of the service's own log and of its on-screen alerts.
enum class PushLogLevel { None = 0, Fatal = 1, Error = 2, Warn = 3, Info = 4, Debug = 5, Verbose = 6 };

// How a notification that arrives while the game is in focus is shown.
enum class InFocusDisplay { None = 0, InAppAlert = 1, Notification = 2 };

struct PushNotification {
    std::string id;
    std::string title;  // may be empty
    std::string body;
    std::map<std::string, std::string> additionalData;
    bool shown = false;       // displayed to the player (an alert or a system notification)
    bool appInFocus = true;   // arrived while the game was in focus
};

struct PushOpenedResult {
    enum class Action { Opened, ActionTaken };
    PushNotification notification;
    Action action = Action::Opened;
    std::string actionId;  // the button pressed, for ActionTaken
};

struct PushPermissionState {
    enum class Status { NotDetermined, Denied, Authorized };
    bool hasPrompted = false;
    Status status = Status::NotDetermined;
    bool operator==(const PushPermissionState&) const = default;
};

struct PushSubscriptionState {
    bool subscribed = false;
    bool userSubscriptionSetting = true;
    std::string userId;     // empty until registered
    std::string pushToken;  // empty until registered for pushes
    bool operator==(const PushSubscriptionState&) const = default;
};

struct PushEmailSubscriptionState {
    std::string emailAddress;
    std::string emailUserId;
    bool subscribed = false;
    bool operator==(const PushEmailSubscriptionState&) const = default;
};

template <class S>
struct PushStateChange {
    S from;
    S to;
};

// What initialisation hands the service.
struct PushInitSettings {
    std::string appId;  // 36 characters: 8-4-4-4-12 hexadecimal groups
    std::function<void(const PushNotification&)> received;
    std::function<void(const PushOpenedResult&)> opened;
};

class PushService {
public:
    class InitBuilder;

    virtual ~PushService() = default;

    // True for a 36-character id in 8-4-4-4-12 hexadecimal groups.
    static bool isValidAppId(std::string_view id);

    virtual void setLogLevel(PushLogLevel logLevel, PushLogLevel visualLevel) = 0;
    // When consent is required, initialisation waits until it is given.
    virtual void setRequiresUserPrivacyConsent(bool required) = 0;
    virtual bool requiresUserPrivacyConsent() const = 0;
    virtual void provideUserConsent(bool granted) = 0;

    // startInit(appId).handleNotificationReceived(f).handleNotificationOpened(g).endInit();
    InitBuilder startInit(const std::string& appId);
    // What endInit() calls. A bad application id logs one line and the service stays idle.
    virtual void initialise(PushInitSettings settings) = 0;

    virtual void setInFocusDisplay(InFocusDisplay display) = 0;

    virtual PushPermissionState permissionState() const = 0;
    virtual PushSubscriptionState subscriptionState() const = 0;
    virtual PushEmailSubscriptionState emailSubscriptionState() const = 0;
    ServiceEvent<const PushStateChange<PushPermissionState>&> permissionChanged;
    ServiceEvent<const PushStateChange<PushSubscriptionState>&> subscriptionChanged;
    ServiceEvent<const PushStateChange<PushEmailSubscriptionState>&> emailSubscriptionChanged;

    // Called once when the device's ids are known (at once, in a later frame, if they already
    // are). pushToken is empty when the device could not register for pushes.
    virtual void idsAvailable(std::function<void(const std::string& userId, const std::string& pushToken)> callback) = 0;

    virtual void setEmail(const std::string& email) = 0;

    // Posts a notification given as JSON: "contents" (language -> text, required),
    // "include_player_ids" (list of user ids, required), optional "headings" (language -> text),
    // "data" (key -> text) and "send_after" (a UTC date-time text). Exactly one of the callbacks
    // is called, in a later frame: onSuccess with the service's JSON answer, or onFailure with
    // a message.
    virtual void postNotification(const std::string& json, std::function<void(const std::string& response)> onSuccess,
                                  std::function<void(const std::string& message)> onFailure) = 0;
};

class PushService::InitBuilder {
public:
    InitBuilder(PushService& service, std::string appId) : service_(service) { settings_.appId = std::move(appId); }
    InitBuilder& handleNotificationReceived(std::function<void(const PushNotification&)> handler) {
        settings_.received = std::move(handler);
        return *this;
    }
    InitBuilder& handleNotificationOpened(std::function<void(const PushOpenedResult&)> handler) {
        settings_.opened = std::move(handler);
        return *this;
    }
    void endInit() { service_.initialise(std::move(settings_)); }

private:
    PushService& service_;
    PushInitSettings settings_;
};

inline PushService::InitBuilder PushService::startInit(const std::string& appId) { return InitBuilder(*this, appId); }

}  // namespace eng
