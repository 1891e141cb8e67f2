#include "water/fx_buoyancy.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "water/UndaliaModule.h"

namespace water {

int fx_buoyancy::staggerOffset = 0;
int fx_buoyancy::staggerModulus = 20;

namespace {

// A schedule needs a positive interval; a point set to 0 updates as often as the frame allows.
constexpr float kShortestInterval = 0.01f;

int countPoints(const eng::SceneObject& root) {
    std::vector<fx_buoyancy*> points;
    root.getAllInChildren<fx_buoyancy>(points);
    return static_cast<int>(points.size());
}

}  // namespace

void fx_buoyancy::takeStagger() {
    staggerOffset += 1;
    stagger = static_cast<float>(staggerOffset) * 0.05f;
    if (staggerModulus == -1) staggerOffset = 0;
    else if (staggerModulus != 0) staggerOffset %= staggerModulus;
}

void fx_buoyancy::schedule() {
    // The stagger sets where in the interval this point's updates fall; it need not hold back the
    // first one for a second. Staggers reach 1.1 s, many intervals, and a body whose corners were
    // held back by different amounts fell into the sea lifted at one corner alone and tipped over.
    // Every update of the plain schedule (first at stagger + 0.1 s) still comes at its time.
    const float interval = std::max(updateSpeed, kShortestInterval);
    callRepeating("SetUpdate", std::fmod(stagger, interval) + 0.1f, interval);
}

void fx_buoyancy::onCreate() {
    moduleObject = UndaliaModule::find(engine());
    rendererComponent = object().get<eng::MeshRenderer>();
}

void fx_buoyancy::onEnabled() {
    isEnabled = true;
    takeStagger();
    cancelCall("SetUpdate");
    schedule();
}

void fx_buoyancy::onFirstFrame() {
    if (applyToParent) {
        const eng::SceneObject* parent = object().parent();
        const int n = parent ? countPoints(*parent) : 1;
        splitFac = 1.0f / static_cast<float>(std::max(n, 1));
    }
    // A new point was enabled just before: it now runs on two schedules, which the strengths
    // chosen for the boats are tuned with.
    takeStagger();
    schedule();
}

void fx_buoyancy::onDisabled() {
    isEnabled = false;
    cancelCall("SetUpdate");
}

void fx_buoyancy::SetUpdate() {
    const eng::Vec3 pos = transform().position();

    // 1, 2. activation by camera range and view
    performHeight = true;
    eng::SceneObject* camObject = moduleObject ? moduleObject->setCamera : nullptr;
    if (physTarget && camObject) {
        const eng::Vec3 targetPos = physTarget->transform().position();
        currRange = glm::length(camObject->transform().position() - targetPos);
        if (!(currRange < activationRange)) performHeight = false;
        camRange = 0.2f;
        const eng::Camera* cam = moduleObject->setCameraComponent ? moduleObject->setCameraComponent.get()
                                                                   : camObject->get<eng::Camera>();
        if (cam) {
            currCamPos = cam->worldToViewportPoint(targetPos);
            if (currCamPos.x > 1.0f + camRange || currCamPos.y > 1.0f + camRange || currCamPos.x < -camRange ||
                currCamPos.y < -camRange)
                performHeight = false;
        }
    }
    if (!isEnabled) performHeight = false;

    // 3. the water under the point
    if (performHeight && moduleObject) {
        heightValues = moduleObject->UndaliaGetHeightAll(pos);
        isOver = heightValues[4];
        waveHt = heightValues[8];
        surfaceLevel = heightValues[1];
        forceAngles = moduleObject->UndaliaConvertAngleToDegrees(heightValues[6]);
        forceSpeed = heightValues[7] * 0.1f;
    }

    // 4, 5.
    forceHeightFactor = eng::clamp(forceHeightFactor, 0.0f, 1.0f);
    if (rendererComponent && applyToParent && moduleObject) rendererComponent->setEnabled(moduleObject->showDebug);

    // 6. the body: the target's own, or the nearest above it, so that a hull's points may sit
    // together under a holder object. Looked up every update: a body removed from its object
    // must not leave a dangling pointer behind.
    physTarget = applyToParent ? object().parent() : &object();
    rigidbodyComponent = physTarget ? physTarget->getInParent<eng::RigidBody>() : nullptr;

    // Designer values enter the forces clamped: an offset or a strength of 1e30 (or a NaN) would
    // give the body infinite speeds and a NaN rotation, which no later step recovers from.
    auto sane = [](float v, float lo, float hi, float fallback) { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; };
    const float offset = sane(buoyancyOffset, -kMaxOffset, kMaxOffset, 0.0f);
    const float strength = sane(buoyancyStrength, 0.0f, kMaxScale, 0.0f);
    const float push = sane(forceAmount, 0.0f, kMaxScale, 0.0f);
    const float band = sane(surfaceRange, 0.0f, kMaxOffset, 0.0f);

    // 7. levels
    testObjectHeight = pos.y + offset;
    waveHeight = surfaceLevel;
    isUnderwater = waveHeight > testObjectHeight;
    underwaterLevel = waveHeight - testObjectHeight;

    // 8.
    eng::RigidBody* body = rigidbodyComponent;
    if (!engageBuoyancy || isOver != 1.0f || !body || body->isKinematic()) return;
    buoyancyFactor = 10;

    if (testObjectHeight >= waveHeight - band) {
        // 10. at the surface: no lift, the rise is smoothed away by the point's relative height
        isUnder = false;
        modTime = testObjectHeight / (waveHeight + engine().random().range(0.0f, 0.25f));
        if (!std::isfinite(modTime)) modTime = 1;
        eng::Vec3 v = body->velocity();
        if (v.y > 0) {
            v.y = eng::smoothStep(v.y, 0.0f, modTime);
            body->setVelocity(v);
        }
    } else {
        // 11. deeper: lift with the depth, shared among the body's points
        isUnder = true;
        forceMod = splitFac * underwaterLevel * buoyancyFactor * strength * body->mass();
        if (body->velocity().y < maxVerticalSpeed) body->addForceAtPosition({0, forceMod, 0}, pos);
        modTime = 0;
    }

    // 12. the flow push, under the surface only
    if (inheritForce && testObjectHeight <= waveHeight) {
        const float ratio = std::isfinite(waveHt) ? waveHt : 0.0f;
        waveFac = forceHeightFactor == 0 ? 1.0f : eng::lerp(0.0f, forceHeightFactor, ratio);
        const float k = 2.0f * buoyancyFactor * forceSpeed * waveFac * splitFac * push;
        body->addForceAtPosition(eng::Vec3(forceAngles.x, 0, forceAngles.y) * k, pos);
    }
}

void fx_buoyancy::describe(eng::TypeBuilder<fx_buoyancy>& type) {
    type.field("applyToParent", &fx_buoyancy::applyToParent)
        .field("engageBuoyancy", &fx_buoyancy::engageBuoyancy)
        .field("activationRange", &fx_buoyancy::activationRange)
        .field("inheritForce", &fx_buoyancy::inheritForce)
        .field("updateSpeed", &fx_buoyancy::updateSpeed)
        .field("buoyancyOffset", &fx_buoyancy::buoyancyOffset)
        .field("buoyancyStrength", &fx_buoyancy::buoyancyStrength)
        .field("maxVerticalSpeed", &fx_buoyancy::maxVerticalSpeed)
        .field("surfaceRange", &fx_buoyancy::surfaceRange)
        .field("forceAmount", &fx_buoyancy::forceAmount)
        .field("forceHeightFactor", &fx_buoyancy::forceHeightFactor)
        .field("moduleObject", &fx_buoyancy::moduleObject)
        .field("rendererComponent", &fx_buoyancy::rendererComponent)
        .field("rigidbodyComponent", &fx_buoyancy::rigidbodyComponent)
        .field("physTarget", &fx_buoyancy::physTarget)
        .field("isEnabled", &fx_buoyancy::isEnabled)
        .field("splitFac", &fx_buoyancy::splitFac)
        .field("stagger", &fx_buoyancy::stagger)
        .field("performHeight", &fx_buoyancy::performHeight)
        .field("currRange", &fx_buoyancy::currRange)
        .field("camRange", &fx_buoyancy::camRange)
        .field("currCamPos", &fx_buoyancy::currCamPos)
        .field("heightValues", &fx_buoyancy::heightValues)
        .field("isOver", &fx_buoyancy::isOver)
        .field("waveHt", &fx_buoyancy::waveHt)
        .field("surfaceLevel", &fx_buoyancy::surfaceLevel)
        .field("forceAngles", &fx_buoyancy::forceAngles)
        .field("forceSpeed", &fx_buoyancy::forceSpeed)
        .field("waveHeight", &fx_buoyancy::waveHeight)
        .field("testObjectHeight", &fx_buoyancy::testObjectHeight)
        .field("underwaterLevel", &fx_buoyancy::underwaterLevel)
        .field("isUnderwater", &fx_buoyancy::isUnderwater)
        .field("isUnder", &fx_buoyancy::isUnder)
        .field("buoyancyFactor", &fx_buoyancy::buoyancyFactor)
        .field("forceMod", &fx_buoyancy::forceMod)
        .field("modTime", &fx_buoyancy::modTime)
        .field("waveFac", &fx_buoyancy::waveFac)
        .handler("SetUpdate", &fx_buoyancy::SetUpdate)
        .global("staggerOffset", &fx_buoyancy::staggerOffset)
        .global("staggerModulus", &fx_buoyancy::staggerModulus);
}

}  // namespace water
