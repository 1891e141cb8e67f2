/*
 * Caches its own object's image; image() is null until the first frame.
 */
#include "game/actors/MultiresolutionObject.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiImage.h"

namespace game {

void MultiresolutionObject::onFirstFrame() { texture = object().get<eng::UiImage>(); }

}  // namespace game
