#include "game/ads/VideoAdsButton.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Services.h"
#include "engine/ui/Selectable.h"
#include "game/ads/RewardedVideo.h"

namespace game {

void VideoAdsButton::onFirstFrame() {
    m_Button = object().get<eng::Selectable>();
    if (eng::Services* s = eng::Services::of(engine())) {
        if (gameId.empty()) gameId = s->config().networkCGameId();
        if (s->networkC().isSupported()) s->networkC().initialize(gameId, false);
    }
    follow();
}

// A panel opened this frame shows its button as it stands now, not as it stood when the panel
// last closed: the press of the next frame comes before this behaviour's next frame moment.
void VideoAdsButton::onEnabled() { follow(); }

void VideoAdsButton::onFrame() { follow(); }

void VideoAdsButton::follow() {
    // A button replaced on the object is found again.
    if (!m_Button) m_Button = object().get<eng::Selectable>();
    if (!m_Button) return;
    const bool ready = RewardedVideo::available(engine(), placementId);
    if (m_Button->isInteractable != ready) m_Button->setInteractable(ready);
}

void VideoAdsButton::describe(eng::TypeBuilder<VideoAdsButton>& type) {
    type.field("gameId", &VideoAdsButton::gameId)
        .field("placementId", &VideoAdsButton::placementId);
}

}  // namespace game
