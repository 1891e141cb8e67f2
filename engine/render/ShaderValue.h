#pragma once
// One property value as materials and global shader values hold it.

#include <cstdint>
#include <memory>

#include "engine/core/Maths.h"

namespace eng {

class Texture;

enum class PropertyType : std::uint8_t { None, Float, Colour, Vector, Texture };

struct ShaderValue {
    PropertyType type = PropertyType::None;
    Vec4 value{0, 0, 0, 0};  // a float in x; a colour as r, g, b, a
    std::shared_ptr<Texture> texture;
    Vec4 st{1, 1, 0, 0};  // texture scale (x, y) and offset (z, w), sent as "<name>_ST"
};

// Reading a value that may be unset (null): 0, (0, 0, 0, 0) or no texture.
inline float floatOf(const ShaderValue* v) { return v ? v->value.x : 0.0f; }
inline Colour colourOf(const ShaderValue* v) {
    return v ? Colour(v->value.x, v->value.y, v->value.z, v->value.w) : Colour();
}
inline Vec4 vectorOf(const ShaderValue* v) { return v ? v->value : Vec4(0); }
inline std::shared_ptr<Texture> textureOf(const ShaderValue* v) { return v ? v->texture : nullptr; }

}  // namespace eng
