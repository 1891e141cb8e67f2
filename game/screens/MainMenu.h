#pragma once
// The main menu: the play button, the settings dialogue with the control-mode switch (steering or
// tilt) and the sound switch, the exit dialogue, and the links to our other games, the game's store
// page and the privacy policy. It shows the banner, plays the music and, on creation, starts the
// push sequence of the GameControllerExample on the menu's camera.
//
// The control mode is stored for the play scene and reset to steering every time the menu starts;
// the sound switch mutes this scene's listener only and is not stored.

#include <string>

#include "engine/core/Behaviour.h"

namespace eng {
class SceneObject;
class UiImage;
}  // namespace eng

namespace game {

class AudioScript;
class DevMenu;

class MainMenu : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<MainMenu>& type);

    // ---- Designer fields ------------------------------------------------------------------
    std::string PlayNextScene;                    // scene the play button opens (level selection)
    eng::Ref<eng::SceneObject> Steeringcontrol;  // steering face of the control-mode switch
    eng::Ref<eng::SceneObject> Tiltcontrol;      // tilt face of the control-mode switch
    eng::Ref<eng::SceneObject> MusicOnButton;    // sound switch face shown while sound is on
    eng::Ref<eng::SceneObject> MusicOffButton;   // sound switch face shown while sound is off
    eng::Ref<eng::SceneObject> LoadingImg;       // loading overlay
    eng::Ref<eng::SceneObject> SettingDialogue;  // settings dialogue, opened by scaling
    eng::Ref<eng::SceneObject> ExitDialogue;     // exit confirmation, opened by scaling
    eng::Ref<eng::SceneObject> camera;           // the menu camera; its listener is the sound switch
    eng::Ref<eng::UiImage> Fadingbg;             // declared for the scene's sake; unused
    eng::Ref<DevMenu> devTools;                  // the testers' panel; the back key closes it first

    // Scale of the open settings dialogue (x and y).
    static constexpr float kSettingsScale = 0.6f;

    void onCreate() override;
    void onFirstFrame() override;

    // ---- Buttons ----------------------------------------------------------------------------
    void PlayButton(const std::string& NextSceneName);  // the argument is not used
    void SettingsButton();
    void CloseSettingsButton();
    void Steering();  // the steering face: switches to tilt
    void Tilt();      // the tilt face: switches back to steering
    void MusicOn();   // the on face: mutes the menu
    void MusicOff();  // the off face: sound back on
    // Esc closes the dialogue on top (the developer panel, exit, settings), else opens the exit
    // dialogue.
    void onFrame() override;
    void closeApp();
    void closeAppNoButton();
    void closeAppYesButton();
    void MoreAppsButton();
    void RateUsButton();
    void Privacy();

    AudioScript* audioScript() const { return mAudioScript; }

private:
    void setListener(bool on);

    eng::Ref<AudioScript> mAudioScript;
};

}  // namespace game
