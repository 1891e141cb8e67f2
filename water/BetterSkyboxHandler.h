#pragma once
// A sky sphere that belongs to a camera: on the camera's object with the sphere mesh as the child
// "BS_SkyObject". Late every frame the sphere sits on the camera, sized to twice its far clip
// distance and turned to the sky's heading. Modes (skyIndex): 0 off (the camera's own clear),
// 1 the horizon fix material, 2 a custom sphere map on its material, 3 a cube map (kept as set).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"
#include "engine/render/Camera.h"

namespace eng {
class Material;
class MeshRenderer;
class Texture2D;
}  // namespace eng

namespace water {

class BetterSkyboxHandler : public eng::Behaviour {
public:
    // Registers the designer fields under the type's scene name.
    static void describe(eng::TypeBuilder<BetterSkyboxHandler>& type);

    // The sphere draws just before the transparent queue, behind the sea.
    static constexpr int kSkyQueue = 1998;

    // ---- Designer fields -------------------------------------------------------------------
    std::string BSVersionNumber = "0.1";
    int skyIndex = 0;  // chosen mode, 0..3
    std::vector<std::string> skyOptions{" OFF ", "Horizon Fix", "Custom SphereMap (2D)", "Custom ShereMap (CUBE)"};
    bool lockRotation = false;  // keep the sphere's rotation as placed
    float yRotation = 0;  // sky heading, degrees
    std::shared_ptr<eng::Texture2D> customSpheremap2D;  // image for mode 2
    std::shared_ptr<eng::Material> useMat;  // mode 2's material (shared)
    std::shared_ptr<eng::Material> alphaMat;  // mode 1's material (the sphere takes its own copy)

    // ---- Links and state -------------------------------------------------------------------
    eng::Ref<eng::Camera> useCamera;  // the camera on the parent object
    eng::Ref<eng::MeshRenderer> thisRender;  // the sphere: the child "BS_SkyObject"'s renderer
    int skyUseIndex = 0;  // applied mode
    float setScale = 200;  // sphere scale: twice the camera's far clip distance
    eng::ClearFlags saveCamFlag = eng::ClearFlags::Skybox;  // the camera's clear while enabled

    // ---- Moments ---------------------------------------------------------------------------
    void onEnabled() override;
    void onFirstFrame() override;
    void onLateFrame() override;
    void onDisabled() override;
    void onQuit() override;

private:
    void findLinks();
};

}  // namespace water
