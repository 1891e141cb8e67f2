/*
 * Measures real frame times and, when a window's median rate falls below slowFrameRate, makes one
 * cut: the water's tier first, the view's render scale when no tier is left or allowed.
 * onFirstFrame() looks for the water module, and without one onFrame() does nothing. Frames pass
 * through settle time, collection and decision in that order, and a cut restarts the settle time
 * so that its effect is measured afresh.
 */
#include "water/WaterQuality.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderSystem.h"
#include "water/UndaliaModule.h"

namespace water {

namespace {
constexpr size_t kMaxWindowFrames = 3600;
}  // namespace

void WaterQuality::describe(eng::TypeBuilder<WaterQuality>& type) {
    type.field("automatic", &WaterQuality::automatic)
        .field("slowFrameRate", &WaterQuality::slowFrameRate)
        .field("window", &WaterQuality::window)
        .field("settle", &WaterQuality::settle)
        .field("lowestTier", &WaterQuality::lowestTier)
        .field("lowestRenderScale", &WaterQuality::lowestRenderScale)
        .field("steps", &WaterQuality::steps);
}

int WaterQuality::lowerTier(int tier) {
    switch (tier) {
        case 3: return 2;
        case 2: case 1: return 0;
        default: return tier;
    }
}

float WaterQuality::lowerRenderScale(float scale, float floor) {
    // A floor that is not finite becomes 1, which no rung reaches, so the scale then stays as it
    // is.
    floor = std::clamp(std::isfinite(floor) ? floor : 1.0f, eng::kMinRenderScale, 1.0f);
    // The first rung below scale is the sole candidate: from 0.65 that is 0.5, and a floor of 0.6
    // refuses it, so 0.65 comes back.
    for (const float rung : {0.8f, 0.65f, 0.5f, 0.4f})
        if (rung < scale - 1e-3f) return rung >= floor - 1e-3f ? rung : scale;
    return scale;
}

void WaterQuality::onFirstFrame() {
    module_ = object().get<UndaliaModule>();
    if (!module_)
        if (eng::SceneObject* m = engine().find("UNDALIA_Module")) module_ = m->get<UndaliaModule>();
}

void WaterQuality::onFrame() {
    if (!automatic || !module_ || !(slowFrameRate > 0) || !(window > 0)) return;
    eng::RenderSystem* rs = eng::RenderSystem::of(engine());
    if (!rs || !rs->drawsPixels()) return;
    const float dt = engine().time().unscaledFrameDuration();
    if (waited_ < settle) {
        waited_ += dt;
        return;
    }
    spent_ += dt;
    lengths_.push_back(dt);
    // A window decides after its time, or after as many frames as a long window at 60 a second holds.
    if (spent_ < window && lengths_.size() < kMaxWindowFrames) return;
    const auto middle = lengths_.begin() + static_cast<std::ptrdiff_t>(lengths_.size() / 2);
    // Only the middle frame needs its sorted place, index 60 of 120. A median of 0.02 s gives 50 a
    // second, below the default 55, so a step is due.
    std::nth_element(lengths_.begin(), middle, lengths_.end());
    const float rate = *middle > 0 ? 1.0f / *middle : slowFrameRate;
    spent_ = 0;
    lengths_.clear();
    if (rate >= slowFrameRate) return;
    const std::string ran = "water: frames ran at " + std::to_string(static_cast<int>(rate + 0.5f)) + " a second; ";
    const int from = module_->platformTierIndex;
    const int to = lowerTier(from);
    // With lowestTier at 2, tier 2 would drop to 0, so control falls through to the resolution
    // instead.
    if (to != from && to >= lowestTier) {
        module_->platformTierIndex = to;
        ++steps;
        waited_ = 0;
        eng::logInfo(ran + "the water steps down from tier " + std::to_string(from) + " to " + std::to_string(to));
        return;
    }
    eng::RenderSettings& settings = rs->settings();
    const float scale = std::clamp(settings.renderScale, eng::kMinRenderScale, 1.0f);
    const float lower = lowerRenderScale(scale, lowestRenderScale);
    if (!(lower < scale)) return;
    settings.renderScale = lower;
    ++steps;
    waited_ = 0;
    eng::logInfo(ran + "the view draws at " + std::to_string(static_cast<int>(lower * 100 + 0.5f)) +
                 " % of the screen's resolution");
}

}  // namespace water
