/*
 * Keeps a sky sphere fitted to a camera. The first frame finds the camera and the sphere's
 * renderer; after that every late frame rescales, recentres and turns the sphere, then applies a
 * newly chosen mode to its material. The camera may be absent, and then the last setScale stays in
 * force, while without the sphere the late step does nothing.
 */
#include "water/BetterSkyboxHandler.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

namespace water {

void BetterSkyboxHandler::findLinks() {
    eng::SceneObject* parent = object().parent();
    useCamera = parent ? parent->get<eng::Camera>() : nullptr;
    // The parent's camera wins; the object's own camera is only the fallback, and the link stays
    // null when neither has one.
    if (!useCamera) useCamera = object().get<eng::Camera>();
    eng::SceneObject* sky = object().findChild("BS_SkyObject");
    thisRender = sky ? sky->get<eng::MeshRenderer>() : nullptr;
}

void BetterSkyboxHandler::onEnabled() {
    if (useCamera) saveCamFlag = useCamera->clearFlags;
}

void BetterSkyboxHandler::onFirstFrame() {
    findLinks();
    // findLinks may just have found a camera that onEnabled did not have yet, so its clear flags
    // are taken here as well.
    if (useCamera) saveCamFlag = useCamera->clearFlags;
}

void BetterSkyboxHandler::onLateFrame() {
    if (!thisRender) return;
    if (useCamera) setScale = 2.0f * useCamera->farClip;
    eng::Transform& t = thisRender->object().transform();
    const eng::Vec3 scale(setScale);
    if (t.localScale() != scale) t.setLocalScale(scale);
    if (t.localPosition() != eng::Vec3(0)) t.setLocalPosition(eng::Vec3(0));
    if (!lockRotation) {
        // At yRotation 90 the heading is 361 degrees, the same as 1.
        const eng::Quat want = eng::fromEuler({-90, yRotation + 271, 0});
        // A quaternion and its negative are the same turn, hence the absolute value. Differences
        // under about 0.16 degrees count as equal and write nothing.
        if (std::fabs(glm::dot(t.rotation(), want)) < 1.0f - 1e-6f) t.setRotation(want);
    }

    if (skyIndex == skyUseIndex) return;
    if (skyIndex == 1 && alphaMat) {
        thisRender->setSharedMaterial(alphaMat);
        // The shared material must be set first, because material() gives the sphere's own copy of
        // it; the queue then changes on that copy and not on alphaMat.
        thisRender->material()->setRenderQueue(kSkyQueue);
        thisRender->setEnabled(true);
    } else if (skyIndex == 2 && useMat) {
        thisRender->setSharedMaterial(useMat);
        thisRender->setEnabled(true);
        if (customSpheremap2D) {
            useMat->setTexture("_Tex", customSpheremap2D);
            useMat->setRenderQueue(kSkyQueue);
        }
    }
    skyUseIndex = skyIndex;
}

void BetterSkyboxHandler::onDisabled() {
    if (useCamera) useCamera->clearFlags = saveCamFlag;
}

void BetterSkyboxHandler::onQuit() {
    if (thisRender) thisRender->setEnabled(false);
}

void BetterSkyboxHandler::describe(eng::TypeBuilder<BetterSkyboxHandler>& type) {
    type.field("BSVersionNumber", &BetterSkyboxHandler::BSVersionNumber)
        .field("skyIndex", &BetterSkyboxHandler::skyIndex)
        .field("skyUseIndex", &BetterSkyboxHandler::skyUseIndex)
        .field("skyOptions", &BetterSkyboxHandler::skyOptions)
        .field("lockRotation", &BetterSkyboxHandler::lockRotation)
        .field("yRotation", &BetterSkyboxHandler::yRotation)
        .field("customSpheremap2D", &BetterSkyboxHandler::customSpheremap2D)
        .field("useMat", &BetterSkyboxHandler::useMat)
        .field("alphaMat", &BetterSkyboxHandler::alphaMat)
        .field("useCamera", &BetterSkyboxHandler::useCamera)
        .field("thisRender", &BetterSkyboxHandler::thisRender)
        .field("setScale", &BetterSkyboxHandler::setScale)
        .field("saveCamFlag", &BetterSkyboxHandler::saveCamFlag);
}

}  // namespace water
