#pragma once
// Sits on a watch-a-video button and keeps it pressable only while a rewarded video is ready at
// ad network C (its placement) or, failing that, at ad network B's default location. What a tap
// does is bound in the scene.

#include <string>

#include "engine/core/Behaviour.h"

namespace eng {
class Selectable;
}

namespace game {

class VideoAdsButton : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<VideoAdsButton>& type);

    std::string gameId;  // ad network C's game id (decimal digits); empty: the build's
    std::string placementId = "rewardedVideo";  // network C placement whose readiness enables the button

    void onFirstFrame() override;
    void onEnabled() override;
    void onFrame() override;

private:
    void follow();

    eng::Ref<eng::Selectable> m_Button;
};

}  // namespace game
