/*
 * Spreads a pool of caustic lights around a tracked object and steps the image sequence they
 * project. onCreate finds the water module, which onFirstFrame needs to decide whether caustics
 * run, copy the template light and schedule the updates. From then on CausticEffectUpdate picks
 * the current frame and the object to follow, then hands over to SetGridSpace, which moves lights
 * in x and z only. Height, colour and brightness belong to fx_causticObject, which reads useTex,
 * causticRange and the tint from here at its own updates.
 */
#include "water/fx_causticModule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "water/UndaliaModule.h"
#include "water/fx_causticObject.h"

namespace water {

int fx_causticModule::staggerOffset = 0;
int fx_causticModule::staggerModulus = 20;

namespace {
// Pools beyond this are a designer's slip: every light is a scene object with its own schedules.
constexpr int kMostLights = 256;
}  // namespace

// Fewer lights or a longer range widen the cells: range 50 with 30 lights gives 7.071 x 1.667 =
// 11.79 metres. Range 4 with 30 lights would give 0.27 and is raised to 1. A range or pool size of
// zero or less also yields 1, which avoids the division by zero.
float fx_causticModule::gridStep(float range, int lights) {
    if (!(range > 0) || lights <= 0) return 1;
    return std::max(std::sqrt(range) * (range / static_cast<float>(lights)), 1.0f);
}

// Relies on the default floating-point rounding mode: 2.5 becomes 2 and 3.5 becomes 4.
float fx_causticModule::roundHalfEven(float v) { return std::nearbyint(v); }

// A prefab dropped into any level cannot name that level's sun: it takes the brightest
// directional light the scene has.
eng::SceneObject* fx_causticModule::brightestSun() {
    eng::RenderSystem* rs = eng::RenderSystem::of(engine());
    if (!rs) return nullptr;
    eng::Light* best = nullptr;
    for (eng::Light* l : rs->lights())
        if (l->type == eng::LightType::Directional && l->object().activeInHierarchy() && (!best || l->intensity > best->intensity))
            best = l;
    return best ? &best->object() : nullptr;
}

// The delay is worked out before the counter wraps, so a modulus of 20 gives 0.05 to 1.00 s and
// the twentieth caller gets the full second, not zero. A modulus of 0 or less skips the wrap, and
// the delays keep growing.
float fx_causticModule::takeStagger() {
    staggerOffset += 1;
    const float stagger = static_cast<float>(staggerOffset) * 0.05f;
    if (staggerModulus > 0) staggerOffset %= staggerModulus;
    return stagger;
}

// causticFPS is read only here, so a later change takes effect through RestartUpdates. The default
// 32 gives an interval of 0.03125 s; values below 1 count as 1.
void fx_causticModule::schedule(float stagger) {
    callRepeating("CausticEffectUpdate", stagger + 0.15f, 1.0f / static_cast<float>(std::max(causticFPS, 1)));
}

void fx_causticModule::RestartUpdates() {
    const float stagger = takeStagger();
    // The old repeating call goes first, so that two schedules do not step the frames side by
    // side.
    cancelCall("CausticEffectUpdate");
    schedule(stagger);
}

void fx_causticModule::StopUpdates() { cancelCall("CausticEffectUpdate"); }

void fx_causticModule::onCreate() { moduleObject = UndaliaModule::find(engine()); }

void fx_causticModule::onFirstFrame() {
    UndaliaModule* m = moduleObject.get();
    if (!m) {
        eng::logWarning("UNDALIA: \"_caustic_effects\" finds no water module; caustics are off");
        useCaustics = false;
        return;
    }
    if (!sceneLightObject) sceneLightObject = brightestSun();
    useCaustics = m->causticObjectNum > 0;
    // Tested before the phone tier, so this setting lets phones go on to build a pool. With a
    // count of 0 it still sets useCaustics, but the check further down returns before a pool or
    // schedule is made.
    if (m->causticsOnMobile) {
        useCaustics = true;
    } else if (tierIsPhone(m->platformTierIndex)) {
        useCaustics = false;
        return;
    }
    if (m->causticObjectNum <= 0) return;

    if (causticObject) {
        maxCausticEffects = std::min(m->causticObjectNum, kMostLights);
        const eng::Vec3 own = transform().position();
        const eng::Quat rot = m->transform().rotation();
        causticObjects.clear();
        causticObjectsFX.clear();
        for (int i = 0; i < maxCausticEffects; ++i) {
            // Copies wait at y = -500 under this object; SetGridSpace gives them x and z, and each
            // light's own SetCaustics sets its height.
            const eng::Vec3 at{own.x, -500, own.z};
            eng::SceneObject* copy = engine().instantiate(*causticObject, at, rot, &object());
            // A failed copy is skipped in both lists, so their indices keep matching and the pool
            // may end up smaller than maxCausticEffects.
            if (!copy) continue;
            copy->setName(causticObject->name() + " " + std::to_string(i));
            copy->setActive(true);
            causticObjects.emplace_back(copy);
            causticObjectsFX.emplace_back(copy->get<fx_causticObject>());
        }
    } else {
        eng::logWarning("UNDALIA: \"_caustic_effects\" has no template light; the caustic pool stays empty");
    }
    schedule(takeStagger());
}

void fx_causticModule::CausticEffectUpdate() {
    if (!enabled()) return;
    if (animationSpeed > 0 && !causticFrames.empty()) {
        // frameIndex is a registered field and the sequence can change length, so the index is
        // checked before use as well as after the step.
        if (frameIndex < 0 || frameIndex >= static_cast<int>(causticFrames.size())) frameIndex = 0;
        useTex = causticFrames[static_cast<size_t>(frameIndex)];
        frameIndex += 1;
        if (frameIndex >= static_cast<int>(causticFrames.size())) frameIndex = 0;
    }
    // The frame has already advanced by now, so useTex keeps moving even while the layout is off.
    if (!useCaustics) return;
    UndaliaModule* m = moduleObject.get();
    followObject = m ? m->setTrack.get() : nullptr;
    // A speed of 0 or below is the designer standing the sequence still: it stays so.
    if (animationSpeed > 0) animationSpeed = std::clamp(animationSpeed, 0.001f, 3.0f);
    useObject = followObject;
    if (!useObject) {
        if (eng::Camera* main = eng::Camera::main(engine())) useObject = &main->object();
    }
    SetGridSpace();
    // The first call above gathers the pool without the distance and free-cell rules. This second
    // one, with hasStarted set, spreads it out; manualUpdate is raised to get past the 3 metre
    // gate, since the tracked object has not moved in between.
    if (!hasStarted) {
        hasStarted = true;
        manualUpdate = true;
        SetGridSpace();
        manualUpdate = false;
    } else if (manualUpdate) {
        SetGridSpace();
        manualUpdate = false;
    }
}

void fx_causticModule::SetGridSpace() {
    step = gridStep(causticRange, maxCausticEffects);
    if (!useObject || !(causticRange > 0)) return;
    const eng::Vec3 tracked = useObject->transform().position();
    // Height is dropped, so purely vertical movement does not trigger a layout.
    checkPos = {tracked.x, 0, tracked.z};
    if (hasStarted && !manualUpdate && glm::distance(savedPosition, checkPos) < 3) return;
    savedPosition = checkPos;

    // The pool's places now, kept beside it so the free-cell test does not go through the
    // transforms for every light of every cell.
    std::vector<eng::SceneObject*> lights;
    // Runs parallel to lights and is updated on every move, so later cells see where the lights
    // stand now.
    std::vector<eng::Vec2> at;
    lights.reserve(causticObjects.size());
    for (const auto& ref : causticObjects)
        if (eng::SceneObject* o = ref.get()) {
            lights.push_back(o);
            const eng::Vec3 p = o->transform().position();
            at.emplace_back(p.x, p.z);
        }

    const float half = causticRange * 0.5f;
    // Whole-metre starts and a step of at least 1 make each pass of the loops advance.
    auto cellStart = [&](float v) { return std::trunc(v - causticRange); };
    for (float xP = cellStart(savedPosition.x); xP <= savedPosition.x + causticRange; xP = std::trunc(xP + step)) {
        for (float yP = cellStart(savedPosition.z); yP <= savedPosition.z + causticRange; yP = std::trunc(yP + step)) {
            // Cells are multiples of step from the world origin, not from the tracked object, so
            // they stay put between layouts. With the object at x = 0, range 50 and step 11.785,
            // xP starts at -50; -50 / 11.785 = -4.24 rounds to -4, giving x = -47.14.
            const float setPX = roundHalfEven(xP / step) * step;
            const float setPY = roundHalfEven(yP / step) * step;
            for (size_t i = 0; i < lights.size(); ++i) {
                const float lightDist = glm::distance(eng::Vec3(at[i].x, 0, at[i].y), checkPos);
                // A light farther out than half the range is carried from free cell to free cell
                // until it lands within that half, and then it stays. The next light takes over
                // from there.
                if (hasStarted && lightDist <= half) continue;
                bool posPass = true;
                // Places read back through a parent's transform may differ in the last bits.
                for (const eng::Vec2& other : at)
                    if (std::abs(other.x - setPX) < 1e-3f && std::abs(other.y - setPY) < 1e-3f) {
                        posPass = false;
                        break;
                    }
                if (!posPass && hasStarted) continue;
                eng::Transform& t = lights[i]->transform();
                t.setPosition({setPX, t.position().y, setPY});
                at[i] = {setPX, setPY};
                // Dark until its next SetCaustics works out the intensity for the new distance;
                // otherwise the old brightness would show at the new place.
                if (eng::Light* l = lights[i]->get<eng::Light>()) l->intensity = 0;
            }
        }
    }
}

// The handler names must match the strings given to callRepeating and cancelCall.
void fx_causticModule::describe(eng::TypeBuilder<fx_causticModule>& type) {
    type.field("enableCaustics", &fx_causticModule::enableCaustics)
        .field("causticTint", &fx_causticModule::causticTint)
        .field("causticRange", &fx_causticModule::causticRange)
        .field("sceneLightObject", &fx_causticModule::sceneLightObject)
        .field("causticObject", &fx_causticModule::causticObject)
        .field("useTheseLayers", &fx_causticModule::useTheseLayers)
        .field("causticFPS", &fx_causticModule::causticFPS)
        .field("animationSpeed", &fx_causticModule::animationSpeed)
        .field("causticFrames", &fx_causticModule::causticFrames)
        .field("manualUpdate", &fx_causticModule::manualUpdate)
        .field("useTex", &fx_causticModule::useTex)
        .field("useCaustics", &fx_causticModule::useCaustics)
        .field("maxCausticEffects", &fx_causticModule::maxCausticEffects)
        .field("step", &fx_causticModule::step)
        .field("followObject", &fx_causticModule::followObject)
        .field("useObject", &fx_causticModule::useObject)
        .field("frameIndex", &fx_causticModule::frameIndex)
        .field("hasStarted", &fx_causticModule::hasStarted)
        .field("savedPosition", &fx_causticModule::savedPosition)
        .field("checkPos", &fx_causticModule::checkPos)
        .handler("CausticEffectUpdate", &fx_causticModule::CausticEffectUpdate)
        .handler("SetGridSpace", &fx_causticModule::SetGridSpace)
        .handler("RestartUpdates", &fx_causticModule::RestartUpdates)
        .handler("StopUpdates", &fx_causticModule::StopUpdates);
}

}  // namespace water
