#pragma once
// The game-over screen. It reads the outcome the play scene left in the preferences store: a won
// level pays its coins, plays in the earned stars one by one, unlocks the next level and asks for
// a rating; a lost or failed level shows its panel. Its buttons lead back to level selection or
// the menu and to the store pages.
//
// It changes no key but the coin balance and the unlock count, and leaves the time scale alone:
// entered while the game is paused, its stars and panels wait until play resumes.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace eng {
class SceneObject;
class Text;
class UiImage;
}  // namespace eng

namespace game {

class AudioScript;

class GameOverScript : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<GameOverScript>& type);

    // Coins a won level pays.
    static constexpr int kWinReward = 500;
    // Seconds after a win before the rating request: the stars land first.
    static constexpr float kRateUsDelay = 4.0f;

    // ---- Designer fields ------------------------------------------------------------------
    eng::Ref<eng::SceneObject> LevelSuccess;  // level-won panel, hidden by its scale
    eng::Ref<eng::SceneObject> Timesup;       // level-lost panel, hidden by its scale
    eng::Ref<eng::SceneObject> LevelFail;     // level-failed panel, hidden by its scale
    eng::Ref<eng::SceneObject> loading;       // loading overlay
    eng::Ref<eng::SceneObject> starone;       // the won panel's stars, inactive at start
    eng::Ref<eng::SceneObject> startwo;
    eng::Ref<eng::SceneObject> starthree;
    eng::Ref<eng::SceneObject> RateUs;        // rate-us panel
    eng::Ref<eng::Text> Earning;              // the new coin balance, "$" and the number
    eng::Ref<eng::UiImage> BlacBg;            // declared for the scene's sake; unused
    eng::Ref<eng::Text> LossMessage;          // the lost panel's sentence: why this level was lost
    std::string PlayScene = "Play";            // the scene PlayAgain loads: the level just played again

    // ---- Set by the screen ----------------------------------------------------------------
    int amount = 0;  // the new coin balance of a won level

    void onFirstFrame() override;
    // Esc closes the rating request, else goes back to level selection.
    void onFrame() override;

    // ---- Buttons ----------------------------------------------------------------------------
    void Next();
    // Plays the level just ended once more.
    void PlayAgain();
    void Restart();
    void HomeButton();
    void RateNowButton();
    void RateLaterButton();
    void PromoTitleA();
    void PromoTitleB();
    void PromoTitleC();

    AudioScript* audioScript() const { return mAudioScript; }

private:
    eng::Routine oneStar();
    eng::Routine twoStar();
    eng::Routine threeStar();
    eng::Routine starAfter(float seconds, eng::Ref<eng::SceneObject> star);
    eng::Routine askForRating();
    void keepBestStars();
    void leaveFor(const char* scene);
    void openTitle(const char* settingKey);

    eng::Ref<AudioScript> mAudioScript;
};

}  // namespace game
