/*
 * Destroying a target drops its tweens from all live tween systems.
 */
#include "engine/fx/AlphaTarget.h"

#include "engine/fx/TweenSystem.h"

namespace eng {

AlphaTarget::~AlphaTarget() { TweenSystem::forgetEverywhere(this); }

}  // namespace eng
