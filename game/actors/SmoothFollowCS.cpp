#include "game/actors/SmoothFollowCS.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "game/state/StaticVariables.h"
#include "game/state/StoredKeys.h"

namespace game {

std::string SmoothFollowCS::pivotTagFor(int pivotChange, int winningCamera, int losingCamera) {
    // Each later match replaces the earlier one.
    std::string tag;
    if (pivotChange == 0) tag = "Pivot";
    if (winningCamera == 1) tag = "WinningCamera";
    if (losingCamera == 1) tag = "LosingCamera";
    if (pivotChange == 1) tag = "PivotRight";
    if (pivotChange == 2) tag = "PivotUp";
    if (pivotChange == 3) tag = "PivotLeft";
    return tag;
}

void SmoothFollowCS::onLateFrame() {
    const eng::Preferences& prefs = engine().prefs();
    // The counter goes on counting presses; the view it picks goes round the four.
    const int view = ((StaticVariables::PivotChange % 4) + 4) % 4;
    const std::string tag = pivotTagFor(view, prefs.getInt(StoredKeys::WinningCamera),
                                        prefs.getInt(StoredKeys::LosingCamera));
    if (!tag.empty()) {
        target = engine().findWithTag(tag);
        targetTag_ = tag;
    } else if (!targetTag_.empty()) {
        // Keep the last target; it is looked up again by the tag it was chosen by, so a pivot that
        // went away leaves the camera standing rather than pointing at nothing.
        target = engine().findWithTag(targetTag_);
    }
    if (!target || !target->activeInHierarchy() || target->destroyRequested()) return;

    eng::Transform& cam = transform();
    const eng::Transform& pivot = target->transform();
    const float dt = engine().time().frameDuration();
    const float wantedYaw = pivot.eulerAngles().y;
    const float wantedHeight = pivot.position().y + height;
    const float yaw = eng::lerpAngle(cam.eulerAngles().y, wantedYaw, rotationDamping * dt);
    const float newHeight = eng::lerp(cam.position().y, wantedHeight, heightDamping * dt);

    eng::Vec3 place = pivot.position() - eng::angleAxis(yaw, eng::axis::up) * eng::axis::forward * distance;
    place.y = newHeight;
    cam.setPosition(place);
    cam.lookAt(pivot.position(), eng::axis::up);
}

void SmoothFollowCS::describe(eng::TypeBuilder<SmoothFollowCS>& type) {
    type.field("target", &SmoothFollowCS::target)
        .field("distance", &SmoothFollowCS::distance)
        .field("height", &SmoothFollowCS::height)
        .field("heightDamping", &SmoothFollowCS::heightDamping)
        .field("rotationDamping", &SmoothFollowCS::rotationDamping)
        .field("speed", &SmoothFollowCS::speed);
}

}  // namespace game
