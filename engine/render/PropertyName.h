#pragma once
// Shader property names (uniform names such as "_WaveHeight") interned to small integers, so that
// materials, global values and compiled programs compare ids instead of strings while drawing.
// Main thread only, like the rest of the renderer.

#include <string>
#include <string_view>

namespace eng {

class PropertyName {
public:
    // The id of a name, interning it on first use; ids start at 0 and never change in a run.
    static int id(std::string_view name);
    // The id of a name already interned, or -1.
    static int find(std::string_view name);
    // The name of an id; empty for an id that was never handed out.
    static const std::string& name(int id);
};

}  // namespace eng
