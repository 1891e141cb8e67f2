#pragma once
// On the full-screen promotion panel: before its first frame the panel is stretched over exactly
// the rectangle of its anchors, whatever size the designer left it at. Its GET button opens the
// featured app's store page and its close button puts the panel away.

#include <string>

#include "engine/core/Behaviour.h"

namespace eng {
class UiRect;
}

namespace game {

class InHouseFullAdSetter : public eng::Behaviour {
public:
    static void describe(eng::TypeBuilder<InHouseFullAdSetter>& type);

    eng::Ref<eng::UiRect> ad;  // the panel's rectangle
    std::string appId;          // store id of the featured app ("com.example.game")

    void onFirstFrame() override;

    // ---- Buttons ----------------------------------------------------------------------------
    void Get();    // the featured app's store page, then the panel closes
    void Close();  // hides the panel
};

}  // namespace game
