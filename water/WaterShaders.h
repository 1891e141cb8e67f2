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

class WaterShaders {
public:
    // The shader, or the renderer's error shader (with one log line) when there is no such
    // source; null without a renderer.
    static std::shared_ptr<eng::Shader> find(eng::Engine& engine, std::string_view name);
};

}  // namespace water
