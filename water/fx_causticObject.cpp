/*
 * Drives one caustic light through two repeating calls. SetHeight asks the water module for the
 * level and stores it in surfaceHeight; SetCaustics, which runs far more often at the default
 * rate, places the light there and sets its cookie, colour and intensity. Range, tint and frame
 * are read afresh from the caustic module at each SetCaustics, so changes there reach the light
 * without a restart. With setManual the light keeps its own place, range and fade, and works even
 * without a caustic module.
 */
#include "water/fx_causticObject.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Texture2D.h"
#include "water/UndaliaModule.h"
#include "water/fx_causticModule.h"

namespace water {

int fx_causticObject::staggerOffset = 0;
int fx_causticObject::staggerModulus = 20;

// The sine is scaled to 0.7..1. A shift of 5 gives a divisor of 2, so a full cycle lasts about
// 12.6 s and the peak of 1 comes at t = 3.14. A shift near zero returns a steady 1 instead of
// dividing by it.
float fx_causticObject::pulse(double t, float shift) {
    const float period = shift * 0.4f;
    if (!(std::abs(period) > 1e-6f)) return 1;
    return static_cast<float>(std::sin(t / period)) * 0.15f + 0.85f;
}

// With intense 2, range 20 and falloff 10, a distance of 25 gives t = 0.5 and an intensity of 1.
float fx_causticObject::fade(float intense, float dist, float range, float falloff) {
    // A light with no fade band shines fully to its range and not at all beyond it.
    const float t = falloff > 0 ? (dist - range) / falloff : (dist > range ? 1.0f : 0.0f);
    return eng::lerp(intense, 0.0f, t);
}

// The counter is shared by the lights but separate from the module's own. At a modulus of 20 the
// twenty-first light gets the same delay as the first.
float fx_causticObject::takeStagger() {
    staggerOffset += 1;
    const float stagger = static_cast<float>(staggerOffset) * 0.05f;
    if (staggerModulus > 0) staggerOffset %= staggerModulus;
    return stagger;
}

// SetCaustics starts 0.1 s ahead of SetHeight, so its first passes use the starting surfaceHeight.
// The rate is read once here; after a change of causticFPS, RestartUpdates is needed.
void fx_causticObject::schedule(float stagger) {
    const int fps = causticObject ? causticObject->causticFPS : 32;
    callRepeating("SetCaustics", stagger + 0.1f, 1.0f / static_cast<float>(std::max(fps, 1)));
    callRepeating("SetHeight", stagger + 0.2f, 1.0f);
}

void fx_causticObject::RestartUpdates() {
    const float stagger = takeStagger();
    StopUpdates();
    schedule(stagger);
}

void fx_causticObject::StopUpdates() {
    cancelCall("SetCaustics");
    cancelCall("SetHeight");
}

void fx_causticObject::onCreate() {
    eng::Engine& e = engine();
    moduleObject = UndaliaModule::find(e);
    eng::SceneObject* holder = e.find("_caustic_effects");
    causticObject = holder ? holder->get<fx_causticModule>() : nullptr;
    lightComponent = object().get<eng::Light>();
    if (causticObject && causticObject->sceneLightObject) sceneLightComponent = causticObject->sceneLightObject->get<eng::Light>();
    // Seeded by where the light stands, so each light keeps its pulse from run to run. A source
    // of its own: reseeding the shared one would replay every other behaviour's draws.
    const eng::Vec3 p = transform().position();
    // The signed step in the cast matters: converting a negative float straight to unsigned is
    // undefined, while -500 through int64 wraps to 4294966796.
    eng::Random own(static_cast<std::uint32_t>(static_cast<std::int64_t>(std::floor(p.x + p.y + p.z))));
    shiftTime = 3 + own.range(0.0f, 12.0f);
}

void fx_causticObject::onFirstFrame() { schedule(takeStagger()); }

void fx_causticObject::SetHeight() {
    if (!causticObject || !causticObject->enableCaustics) return;
    if (setManual) {
        // A manual light stands where it was put, so its own height is recorded without the 0.4
        // offset.
        surfaceHeight = transform().position().y;
        return;
    }
    if (!moduleObject) return;
    heightValues = moduleObject->UndaliaGetHeightAll(transform().position());
    lTime = 0;
    // A shorter answer leaves the last height in place. The 0.4 added here is taken off again in
    // SetCaustics: a level of 10 is stored as 10.4 and the light stands at 10.
    if (heightValues.size() > 2) surfaceHeight = heightValues[2] + 0.4f;
}

void fx_causticObject::SetCaustics() {
    eng::Light* light = lightComponent.get();
    if (!light) return;
    fx_causticModule* fx = causticObject.get();
    if ((!fx || !fx->enableCaustics) && !setManual) {
        light->setEnabled(false);
        return;
    }
    eng::Engine& e = engine();
    followObject = moduleObject ? moduleObject->setCamera.get() : nullptr;
    if (!followObject) {
        if (eng::Camera* main = eng::Camera::main(e)) followObject = &main->object();
    }
    const float range = fx ? fx->causticRange : 50.0f;
    if (!setManual) {
        // A causticRange of 50 gives full intensity to 20 metres and a fade over the next 10.
        lightRange = range * 0.4f;
        lightFalloff = range * 0.2f;
    }
    if (fx) {
        light->cookie = fx->useTex;
        light->cullingMask = static_cast<std::uint32_t>(fx->useTheseLayers);
    }
    if (!setManual) {
        light->spotAngle = 155;
        lTime += e.time().frameDuration();
        // Written only when it changed: a moved transform sets every cache of placements going.
        eng::Transform& t = transform();
        const eng::Vec3 p = t.position();
        if (p.y != surfaceHeight - 0.4f) t.setPosition({p.x, surfaceHeight - 0.4f, p.z});
        static const eng::Quat kDown = eng::fromEuler({90, 0, 0});
        // A quaternion and its negative are the same rotation, hence the absolute value of the dot
        // product.
        if (std::abs(glm::dot(t.rotation(), kDown)) < 1 - 1e-6f) t.setRotation(kDown);
    }

    // These values stand when there is no sun or inheritLighting is off.
    sceneIntense = 2;
    sceneTint = {1, 1, 1, 1};
    localTint = fx ? fx->causticTint : eng::Colour{1, 1, 1, 1};
    // A sun named after this light woke (or a module's fallback) is taken up here.
    if (!sceneLightComponent && fx && fx->sceneLightObject) sceneLightComponent = fx->sceneLightObject->get<eng::Light>();
    if (eng::Light* sun = sceneLightComponent.get(); sun && inheritLighting) {
        // A sun that is switched off darkens the caustics too. An intensity of 1 becomes 2 here
        // and 4 after the doubling at the end.
        sceneIntense = sun->enabled() && sun->object().activeInHierarchy() ? 2 * sun->intensity : 0;
        sceneTint = sun->colour;
    }
    const float k = pulse(e.time().gameTime(), shiftTime);
    light->colour = {sceneTint.r * localTint.r * k, sceneTint.g * localTint.g * k, sceneTint.b * localTint.b * k,
                     sceneTint.a * localTint.a * k};

    // With nothing to follow, calcDist keeps its last value.
    if (followObject) calcDist = glm::distance(transform().position(), followObject->transform().position());
    // Switched off past the fade band; the method still runs on schedule and switches the light on
    // again once the camera is near enough.
    if (calcDist > lightRange + lightFalloff) {
        light->setEnabled(false);
        light->intensity = 0;
    } else {
        light->setEnabled(true);
        light->intensity = fade(sceneIntense, calcDist, lightRange, lightFalloff);
    }
    // Doubled past the renderer's limit, a light is drawn at the limit.
    light->intensity *= 2;
}

// SetCaustics and SetHeight are scheduled and cancelled by these names, so a rename must be made
// in schedule and StopUpdates as well.
void fx_causticObject::describe(eng::TypeBuilder<fx_causticObject>& type) {
    type.field("setManual", &fx_causticObject::setManual)
        .field("inheritLighting", &fx_causticObject::inheritLighting)
        .field("lightRange", &fx_causticObject::lightRange)
        .field("lightFalloff", &fx_causticObject::lightFalloff)
        .field("shiftTime", &fx_causticObject::shiftTime)
        .field("calcDist", &fx_causticObject::calcDist)
        .field("surfaceHeight", &fx_causticObject::surfaceHeight)
        .field("followObject", &fx_causticObject::followObject)
        .field("lightComponent", &fx_causticObject::lightComponent)
        .field("sceneLightComponent", &fx_causticObject::sceneLightComponent)
        .field("sceneIntense", &fx_causticObject::sceneIntense)
        .field("sceneTint", &fx_causticObject::sceneTint)
        .field("localTint", &fx_causticObject::localTint)
        .field("lTime", &fx_causticObject::lTime)
        .handler("SetCaustics", &fx_causticObject::SetCaustics)
        .handler("SetHeight", &fx_causticObject::SetHeight)
        .handler("RestartUpdates", &fx_causticObject::RestartUpdates)
        .handler("StopUpdates", &fx_causticObject::StopUpdates);
}

}  // namespace water
