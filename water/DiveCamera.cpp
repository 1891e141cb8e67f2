/*
 * Blends a camera between the place it already has and a point under the water, late in each
 * frame. diveAmount moves in a straight line over time towards 0 or 1, and its smoothed form
 * weighs both height and pitch. The water height comes from the module found at creation; without
 * it the camera is left alone.
 */
#include "water/DiveCamera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "water/UndaliaModule.h"

namespace water {

void DiveCamera::onCreate() { module_ = UndaliaModule::find(engine()); }

void DiveCamera::onLateFrame() {
    eng::Engine& e = engine();
    const bool wanted = diving || (!diveKey.empty() && e.input().held(diveKey));
    const float dt = e.time().frameDuration();
    // With diveTime 0.6 a frame of 0.06 s moves the amount by 0.1. The floor of 0.01 keeps a zero
    // time from dividing by zero.
    diveAmount = eng::moveTowards(diveAmount, wanted ? 1.0f : 0.0f, dt / std::max(diveTime, 0.01f));
    if (diveAmount <= 0 || !module_) return;

    const eng::Vec3 at = transform().position();
    const std::vector<float>& h = module_->UndaliaGetHeightAll(at);
    if (h.size() < 5 || h[4] != 1) return;  // no water under the camera: nothing to dive into
    const float surface = h[1];
    const float k = eng::smoothStep(0, 1, diveAmount);
    const float bottom = surface - std::max(diveDepth, 0.1f);
    eng::Vec3 p = at;
    // The min keeps a camera that is already deeper from being lifted. Surface 10 and depth 2.5
    // give a bottom of 7.5, so a camera at 12 stands at 9.75 halfway.
    p.y = eng::lerp(at.y, std::min(bottom, at.y), k);
    eng::Vec3 euler = transform().eulerAngles();
    // 350 degrees becomes -10, so the blend takes the short way to levelPitch.
    const float pitch = euler.x > 180 ? euler.x - 360 : euler.x;
    euler.x = eng::lerp(pitch, levelPitch, k);
    transform().setPosition(p);
    transform().setEulerAngles(euler);
}

void DiveCamera::describe(eng::TypeBuilder<DiveCamera>& type) {
    type.field("diveKey", &DiveCamera::diveKey)
        .field("diving", &DiveCamera::diving)
        .field("diveDepth", &DiveCamera::diveDepth)
        .field("diveTime", &DiveCamera::diveTime)
        .field("levelPitch", &DiveCamera::levelPitch)
        .field("diveAmount", &DiveCamera::diveAmount)
        .handler("ToggleDive", &DiveCamera::ToggleDive)
        .handler("StartDive", &DiveCamera::StartDive)
        .handler("EndDive", &DiveCamera::EndDive);
}

}  // namespace water
