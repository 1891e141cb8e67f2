/*
 * Stores a shader's sources, render state and defaults as given, compiling nothing here, and looks
 * up a property's default by id.
 */
#include "engine/render/Shader.h"

namespace eng {

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource, ShaderState state,
               std::vector<ShaderDefault> defaults, bool isError)
    : name_(std::move(name)),
      vertex_(std::move(vertexSource)),
      fragment_(std::move(fragmentSource)),
      state_(state),
      defaults_(std::move(defaults)),
      isError_(isError) {}

// With duplicate ids the first entry wins.
const ShaderDefault* Shader::defaultFor(int id) const {
    for (const auto& d : defaults_)
        if (d.id == id) return &d;
    return nullptr;
}

}  // namespace eng
