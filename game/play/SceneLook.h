#pragma once
// The few rendering changes the play scene makes: the scene's skybox, a material's colour and a
// craft's mesh renderer. Kept apart so that the level logic builds and runs headless whether or
// not the renderer is part of the build.

#include <memory>

#include "engine/core/Maths.h"

namespace eng {
class Engine;
class Material;
class SceneObject;
}  // namespace eng

namespace game {

class SceneLook {
public:
    // True when this build draws: the calls below change what is shown.
    static bool available();
    // The sky of the active scene; null keeps the background colour.
    static void setSkybox(eng::Engine& engine, const std::shared_ptr<eng::Material>& skybox);
    // The material's main colour.
    static void setColour(eng::Material& material, const eng::Colour& colour);
    // Switches the mesh renderer of the object on; false when it has none.
    static bool enableMeshRenderer(eng::SceneObject& object);
};

}  // namespace game
