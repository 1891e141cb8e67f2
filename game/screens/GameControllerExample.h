#pragma once
// The push-notification set-up of the main menu: it starts the push service once before its first
// frame, and on the menu's request posts a test notification to this device 30 seconds ahead as
// soon as the service knows the device's ids. Received and opened notifications and the service's
// state changes are written to the log. It sits on the menu's camera object.

#include <string>

#include "engine/core/Behaviour.h"

namespace eng {
class PushService;
}

namespace game {

class GameControllerExample : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<GameControllerExample>& type);

    // Kept for the scene's sake; nothing reads or writes it.
    static inline GameControllerExample* instance = nullptr;
    // The push service may start without asking the player's privacy consent first.
    static inline bool requiresUserPrivacyConsent = false;

    // Seconds between posting the test notification and its delivery.
    static constexpr int kSendAfterSeconds = 30;

    ~GameControllerExample() override;

    // Initialises the push service (levels, consent, application id, handlers, display, observers).
    void onFirstFrame() override;

    // Asks for the device's ids and then posts the test notification to this device alone.
    void Pushhhhh();

    // The status of the last push step; nothing on screen shows it.
    static const std::string& statusText() { return status_; }
    // The notification posted for a user id at a time (seconds since 1970, UTC), as JSON.
    static std::string testNotification(const std::string& userId, long long sendAfterUnixSeconds);

protected:
    void onDetached() override;

private:
    // The service, or null (logged once per behaviour) when the run has none.
    eng::PushService* service();
    void detachObservers();

    static inline std::string status_;
    // The test notification is posted once per run, not on every visit to the menu.
    static inline bool testPosted_ = false;

public:
    // A new run of the game (the tests start one per case) may post its test notification again.
    static void forgetPostedTest() { testPosted_ = false; }
    eng::PushService* observed_ = nullptr;
    int permissionObserver_ = 0;
    int subscriptionObserver_ = 0;
    int emailObserver_ = 0;
    bool missingServiceLogged_ = false;
};

}  // namespace game
