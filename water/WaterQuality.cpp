#include "water/WaterQuality.h"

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
        .field("steps", &WaterQuality::steps);
}

int WaterQuality::lowerTier(int tier) {
    switch (tier) {
        case 3: return 2;
        case 2: case 1: return 0;
        default: return tier;
    }
}

void WaterQuality::onFirstFrame() {
    module_ = object().get<UndaliaModule>();
    if (!module_)
        if (eng::SceneObject* m = engine().find("UNDALIA_Module")) module_ = m->get<UndaliaModule>();
}

void WaterQuality::onFrame() {
    if (!automatic || !module_ || !(slowFrameRate > 0) || !(window > 0)) return;
    const eng::RenderSystem* rs = eng::RenderSystem::of(engine());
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
    const int from = module_->platformTierIndex;
    const int to = lowerTier(from);
    if (to == from || to < lowestTier) return;
    module_->platformTierIndex = to;
    ++steps;
    waited_ = 0;
    eng::logInfo("water: frames ran at " + std::to_string(static_cast<int>(rate + 0.5f)) +
                 " a second; the water steps down from tier " + std::to_string(from) + " to " + std::to_string(to));
}

}  // namespace water
