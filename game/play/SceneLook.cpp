#include "game/play/SceneLook.h"

#include "engine/core/SceneObject.h"

namespace game {

// The renderer is still joining the build: until it does, nothing is drawn and there is no sky,
// colour or mesh renderer to change.
bool SceneLook::available() { return false; }

void SceneLook::setSkybox(eng::Engine&, const std::shared_ptr<eng::Material>&) {}

void SceneLook::setColour(eng::Material&, const eng::Colour&) {}

bool SceneLook::enableMeshRenderer(eng::SceneObject&) { return false; }

}  // namespace game
