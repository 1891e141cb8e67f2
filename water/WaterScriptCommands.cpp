/*
 * Adds a script command that checks whether a running scene's splash particles sit where their
 * clamp kind holds them. The command parses its arguments, finds the effects manager beside the
 * water module, picks the live system by its template's name, then compares each particle that is
 * old enough with the water height at its own position. A false return comes with a message in
 * error, and the first misplaced particle ends the check.
 */
#include "water/WaterScriptCommands.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/ScriptCommands.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleSystem.h"
#include "water/UndaliaModule.h"
#include "water/UndaliaModuleFX.h"

namespace water {

namespace {

using Args = std::vector<std::string>;
using Out = std::vector<std::string>;

// The whole string must be a number that fits an int: "3x", "+3", "-1" and an empty string are
// refused.
bool toCount(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

bool toMetres(const std::string& s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out) && out >= 0 && out <= 1000;
}

// Where the manager holds a particle of the given clamp kind, for a surface at `surface`.
bool heldInPlace(int kind, float y, float surface, float tolerance) {
    // Kind 1 is bounded on both sides, kinds 2 and 3 on one, and the tolerance widens each bound;
    // other kinds, 0 among them, pass at any height.
    const float margin = UndaliaModuleFX::kClampMargin;
    switch (kind) {
        case 1: return std::abs(y - (surface + margin)) <= tolerance;
        case 2: return y <= surface - margin + tolerance;
        case 3: return y >= surface + margin - tolerance;
        default: return true;
    }
}

// splash <system> <count> [tolerance]: the copy of the named template holds at least count
// particles that have lived through a clamping pass, and each of them sits where its system's
// clamp kind holds it.
bool splashCommand(eng::Engine& engine, const Args& args, std::string& error, Out& out) {
    int wanted = 0;
    float tolerance = 0.15f;
    if (args.size() < 2 || args.size() > 3 || !toCount(args[1], wanted) ||
        (args.size() == 3 && !toMetres(args[2], tolerance))) {
        error = "usage: splash <system> <count> [tolerance]";
        return false;
    }
    UndaliaModule* module = UndaliaModule::find(engine);
    UndaliaModuleFX* manager = module ? module->object().get<UndaliaModuleFX>() : nullptr;
    if (!manager) {
        error = "the scene has no water effects manager on \"UNDALIA_Module\"";
        return false;
    }
    int index = -1;
    // The loop runs on after a match, so of two templates with the same name the later one is
    // used.
    for (std::size_t i = 0; i < manager->effectsSystems.size(); ++i)
        if (manager->effectsSystems[i] && manager->effectsSystems[i]->object().name() == args[0]) index = static_cast<int>(i);
    eng::ParticleSystem* system = manager->liveSystem(index);
    if (!system) {
        error = "no live copy of the splash system \"" + args[0] + "\"";
        return false;
    }
    // A clampIndex list too short for this system reads as kind 0, which accepts any height.
    const int kind = index < static_cast<int>(manager->clampIndex.size()) ? manager->clampIndex[static_cast<std::size_t>(index)] : 0;
    // The particles in question are copied first: every height query below rewrites the module's state.
    const std::vector<eng::Particle> particles = system->particles();
    int settled = 0;
    for (const eng::Particle& p : particles) {
        // Age is the start lifetime less what remains: 2 s with 1.5 s left is 0.5 s. Younger
        // particles may not have met a clamping pass yet, so they are neither judged nor counted.
        if (p.startLifetime - p.remainingLifetime <= UndaliaModuleFX::kClampInterval + 0.05f) continue;
        const float surface = module->UndaliaGetHeight(p.position, "surfaceLevel");
        if (!heldInPlace(kind, p.position.y, surface, tolerance)) {
            error = args[0] + ": a particle at (" + std::to_string(p.position.x) + ", " + std::to_string(p.position.y) + ", " +
                    std::to_string(p.position.z) + ") is off its place by the surface at " + std::to_string(surface);
            return false;
        }
        ++settled;
    }
    // Reported before the count is judged, so a script that wanted 3 and found 2 still gets both
    // totals.
    out.push_back(args[0] + ": " + std::to_string(particles.size()) + " particles, " + std::to_string(settled) + " settled");
    if (settled < wanted) {
        error = args[0] + ": " + std::to_string(settled) + " settled particles, wanted " + std::to_string(wanted);
        return false;
    }
    return true;
}

}  // namespace

void registerWaterScriptCommands() {
    eng::ScriptCommands::get().add(
        "splash", "splash <system> <count> [tolerance]",
        "checks that the water's copy of a splash system holds count particles older than a clamping pass, each where "
        "its clamp kind keeps it (tolerance in metres, 0.15)",
        splashCommand);
}

}  // namespace water
