#include "game/ads/VideoAdsButton.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Services.h"
#include "engine/ui/Selectable.h"

namespace game {

void VideoAdsButton::onFirstFrame() {
    m_Button = object().get<eng::Selectable>();
    eng::Services* s = eng::Services::of(engine());
    if (!s) return;
    if (gameId.empty()) gameId = s->config().networkCGameId();
    if (s->networkC().isSupported()) s->networkC().initialize(gameId, false);
}

void VideoAdsButton::onFrame() {
    // A button replaced on the object is found again.
    if (!m_Button) m_Button = object().get<eng::Selectable>();
    if (!m_Button) return;
    eng::Services* s = eng::Services::of(engine());
    bool ready = false;
    if (s) {
        ready = s->networkC().isReady(placementId) ||
                s->networkB().hasRewardedVideo(std::string(eng::AdNetworkB::kDefaultLocation));
    }
    m_Button->setInteractable(ready);
}

void VideoAdsButton::describe(eng::TypeBuilder<VideoAdsButton>& type) {
    type.field("gameId", &VideoAdsButton::gameId)
        .field("placementId", &VideoAdsButton::placementId);
}

}  // namespace game
