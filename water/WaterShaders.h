#pragma once
// The water's shaders by name. The water's names ("Undalia2/water_pro") are its own; their
// sources live in the water's shader folder (shaders/water/water_pro.glsl), so the first lookup
// of a name in an engine reads that file into the renderer's library under the water's name.

#include <memory>
#include <string_view>

namespace eng {
class Engine;
class Shader;
}  // namespace eng

namespace water {

// Draw order of a surface that hides what lies below it (a variant that declares
// "_OpaqueFrom", drawn with an overall transparency at or above that value): after the opaque
// objects and the boats' deck masks (2500), before what lies under the water. A floor under the
// water takes kQueueUnderWater in its material, so an opaque sea is drawn first and nothing of the
// floor beneath it is shaded; under a see-through sea (queue 3000) the floor still draws first and
// shows through.
inline constexpr int kQueueOpaqueWater = 2600;
inline constexpr int kQueueUnderWater = 2700;

class WaterShaders {
public:
    // The shader, or the renderer's error shader (with one log line) when there is no such
    // source; null without a renderer.
    static std::shared_ptr<eng::Shader> find(eng::Engine& engine, std::string_view name);
    // Whether this variant's every pixel covers what lies behind it at the given overall
    // transparency: it declares "_OpaqueFrom" and the transparency reaches it.
    static bool hidesWhatLiesBelow(const eng::Shader& shader, float overallTransparency);
};

}  // namespace water
