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
    floor = std::clamp(std::isfinite(floor) ? floor : 1.0f, eng::kMinRenderScale, 1.0f);
    for (const float rung : {0.8f, 0.65f, 0.5f})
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
    ++frames_;
    if (spent_ < window) return;
    const float rate = static_cast<float>(frames_) / spent_;
    spent_ = 0;
    frames_ = 0;
    if (rate >= slowFrameRate) return;
    const std::string ran = "water: frames ran at " + std::to_string(static_cast<int>(rate + 0.5f)) + " a second; ";
    const int from = module_->platformTierIndex;
    const int to = lowerTier(from);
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
