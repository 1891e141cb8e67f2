#pragma once
// The level-selection screen: ten level buttons on two pages, locks opened by the stored number of
// unlocked levels, stars on the levels played in this run, and a watch-a-video button that unlocks
// one more level. A level button stores its number for the play scene and then opens it.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace eng {
class SceneObject;
class UiImage;
}  // namespace eng

namespace game {

class AudioScript;

class LevelSelection : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<LevelSelection>& type);

    // ---- Designer fields ------------------------------------------------------------------
    std::vector<eng::Ref<eng::SceneObject>> Levels;  // level buttons in level order; child 0 of each is its lock
    std::string NextSeneName;               // scene a level button opens (the play scene)
    std::string PreviousSeneName;           // scene the back button opens
    eng::Ref<eng::SceneObject> WatchAd;    // watch-a-video button, with a button and an animator
    eng::Ref<eng::SceneObject> LoadingImg;  // loading overlay
    eng::Ref<eng::SceneObject> page1;      // the two pages of level buttons
    eng::Ref<eng::SceneObject> page2;
    eng::Ref<eng::SceneObject> left;       // paging buttons
    eng::Ref<eng::SceneObject> right;
    // Star images of each level button, first to third.
    std::vector<eng::Ref<eng::SceneObject>> Level1Stars, Level2Stars, Level3Stars, Level4Stars, Level5Stars;
    std::vector<eng::Ref<eng::SceneObject>> Level6Stars, Level7Stars, Level8Stars, Level9Stars, Level10Stars;
    eng::Ref<eng::UiImage> Fadingbg;  // declared for the scene's sake; unused

    void onFirstFrame() override;
    void onFrame() override;

    // ---- Buttons ----------------------------------------------------------------------------
    void LevelNumber(int levelnumber);         // the chosen level, 1..10, for the play scene
    void NextScene(const std::string& SceneName);  // the argument is not used
    void BackButton(const std::string& previousscene);  // the argument is not used
    void rightbutton();
    void leftbutton();
    void Watchad();
    // Shows the stars of the levels played in this run; bound in the scene.
    void starshandling();

    AudioScript* audioScript() const { return mAudioscript; }

private:
    void SetLocks();
    std::vector<eng::Ref<eng::SceneObject>>* starsOf(int level);

    eng::Ref<AudioScript> mAudioscript;
    bool badButtonLogged_ = false;
};

}  // namespace game
