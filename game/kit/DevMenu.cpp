/*
 * Shows and hides one panel, opened directly or by a run of taps counted within a window of
 * unscaled time.
 */
#include "game/kit/DevMenu.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/kit/ScreenKit.h"

namespace game {

bool DevMenu::toolsOn(eng::Engine& engine) { return ScreenKit::buildSetting(engine, kSetting) == kOn; }

void DevMenu::onFirstFrame() {
    ScreenKit::show(panel, false);
    ScreenKit::show(entry, toolsOn(engine()));
}

void DevMenu::Open() {
    taps_ = 0;
    // Menus run on unscaled time, whatever clock the last scene left behind.
    ScreenKit::scaleIn(engine(), panel, true);
}

void DevMenu::Close() { ScreenKit::show(panel, false); }

bool DevMenu::isOpen() const { return ScreenKit::open(panel); }

void DevMenu::SecretTap() {
    const double now = engine().time().unscaledTime();
    // The window runs from the first tap, not the previous one. With 5 taps in 2 seconds, a fifth
    // tap at 2.0 opens the panel, but one at 2.1 becomes tap 1 of a new window.
    if (taps_ == 0 || now - firstTapAt_ > tapSeconds) {
        taps_ = 0;
        firstTapAt_ = now;
    }
    // A setting of 0 or less counts as 1.
    if (++taps_ >= std::max(tapsToOpen, 1)) Open();
}

void DevMenu::describe(eng::TypeBuilder<DevMenu>& type) {
    type.field("panel", &DevMenu::panel)
        .field("entry", &DevMenu::entry)
        .field("tapsToOpen", &DevMenu::tapsToOpen)
        .field("tapSeconds", &DevMenu::tapSeconds)
        .handler("Open", &DevMenu::Open)
        .handler("Close", &DevMenu::Close)
        .handler("SecretTap", &DevMenu::SecretTap);
}

}  // namespace game
