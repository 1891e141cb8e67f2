#pragma once
// The developer panel of a screen: the ad test buttons and whatever else a tester needs. Players
// never see it. A run started with developer tools (the window's --dev) shows a small entry button
// for it; on any device, tapping the hidden spot (the settings title) several times in quick
// succession opens it as well. The panel covers the screen until its close button or the back key.

#include <string>

#include "engine/core/Behaviour.h"

namespace eng {
class SceneObject;
}

namespace game {

class DevMenu : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<DevMenu>& type);

    // The build setting that turns developer tools on for a run, and its value.
    static constexpr const char* kSetting = "dev.tools";
    static constexpr const char* kOn = "on";

    eng::Ref<eng::SceneObject> panel;  // the developer panel; hidden until opened
    eng::Ref<eng::SceneObject> entry;  // button that opens it, shown only with developer tools on
    int tapsToOpen = 5;                // hidden-spot taps that open the panel, 1 or more
    float tapSeconds = 2;              // real seconds within which those taps must fall

    void onFirstFrame() override;

    void Open();
    void Close();
    // One tap on the hidden spot.
    void SecretTap();

    bool isOpen() const;
    static bool toolsOn(eng::Engine& engine);

private:
    int taps_ = 0;
    double firstTapAt_ = 0;
};

}  // namespace game
