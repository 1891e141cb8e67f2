#pragma once
// The push service in a sandbox: the device registers after the configured latency with the
// configured ids, and a posted notification addressed to this device is delivered locally to the
// received handler at its send_after time (at once when that has passed or is absent).
// Its own log lines go to the engine's log, filtered by the log level set on it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/services/PushService.h"
#include "engine/services/sandbox/SandboxStage.h"

namespace eng {

class SandboxPush : public PushService {
public:
    explicit SandboxPush(SandboxStage& stage);

    void setLogLevel(PushLogLevel logLevel, PushLogLevel visualLevel) override;
    void setRequiresUserPrivacyConsent(bool required) override { consentRequired_ = required; }
    bool requiresUserPrivacyConsent() const override { return consentRequired_; }
    void provideUserConsent(bool granted) override;
    void initialise(PushInitSettings settings) override;
    void setInFocusDisplay(InFocusDisplay display) override { inFocusDisplay_ = display; }
    PushPermissionState permissionState() const override { return permission_; }
    PushSubscriptionState subscriptionState() const override { return subscription_; }
    PushEmailSubscriptionState emailSubscriptionState() const override { return email_; }
    void idsAvailable(std::function<void(const std::string&, const std::string&)> callback) override;
    void setEmail(const std::string& email) override;
    void postNotification(const std::string& json, std::function<void(const std::string&)> onSuccess,
                          std::function<void(const std::string&)> onFailure) override;

    // Seconds since 1970 in UTC; the system clock unless replaced (tests).
    void setUtcClock(std::function<std::int64_t()> clock) { utcNow_ = std::move(clock); }
    void setAppInFocus(bool inFocus) { inFocus_ = inFocus; }
    // Notifications handed to the received handler, oldest first.
    const std::vector<PushNotification>& delivered() const { return delivered_; }
    // The player taps the newest notification that was shown; false when none was.
    bool openLatest();
    bool registered() const { return registered_; }
    InFocusDisplay inFocusDisplay() const { return inFocusDisplay_; }

private:
    void beginRegistration();
    void deliver(PushNotification n);
    void log(PushLogLevel level, const std::string& text) const;

    SandboxStage& stage_;
    std::function<std::int64_t()> utcNow_;
    PushLogLevel logLevel_ = PushLogLevel::Warn;
    PushLogLevel visualLevel_ = PushLogLevel::None;
    bool consentRequired_ = false;
    bool consentGiven_ = false;
    bool initialised_ = false;  // initialise() accepted
    bool registering_ = false;
    bool registered_ = false;
    bool inFocus_ = true;
    InFocusDisplay inFocusDisplay_ = InFocusDisplay::InAppAlert;
    PushInitSettings settings_;
    PushPermissionState permission_;
    PushSubscriptionState subscription_;
    PushEmailSubscriptionState email_;
    std::vector<std::function<void(const std::string&, const std::string&)>> idsWaiting_;
    std::vector<PushNotification> delivered_;
    int posted_ = 0;
};

}  // namespace eng
