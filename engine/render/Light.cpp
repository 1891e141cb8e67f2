/*
 * Adds a light to the engine's RenderSystem on attachment; detachment and destruction remove it if
 * system_ is set.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderSystem.h"

namespace eng {

Light::~Light() {
    if (system_) system_->remove(this);
}

void Light::onAttached() {
    if (RenderSystem* rs = RenderSystem::of(engine())) rs->add(this);
}

void Light::onDetached() {
    if (system_) system_->remove(this);
}

}  // namespace eng
