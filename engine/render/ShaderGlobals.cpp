/*
 * Writes and reads global shader values in one table indexed by property id. Setters go through
 * slot(), which makes room for the name; getters go through lookup(), which leaves the table as it
 * is.
 */
#include "engine/render/ShaderGlobals.h"

#include "engine/render/PropertyName.h"
#include "engine/render/Texture.h"

namespace eng {

ShaderValue& ShaderGlobals::slot(std::string_view name) {
    const size_t id = static_cast<size_t>(PropertyName::id(name));
    // Id 7 on an empty table makes 8 entries. Growing can move them all, so the returned reference
    // holds only until the next slot() call.
    if (id >= values_.size()) values_.resize(id + 1);
    return values_[id];
}

const ShaderValue* ShaderGlobals::lookup(std::string_view name) const { return find(PropertyName::find(name)); }

void ShaderGlobals::setFloat(std::string_view name, float v) {
    ShaderValue& s = slot(name);
    // The type also marks the entry as set: find() reports None as unset.
    s.type = PropertyType::Float;
    s.value = Vec4(v, 0, 0, 0);
}
void ShaderGlobals::setColour(std::string_view name, const Colour& c) {
    ShaderValue& s = slot(name);
    s.type = PropertyType::Colour;
    s.value = c.vec();
}
void ShaderGlobals::setVector(std::string_view name, const Vec4& v) {
    ShaderValue& s = slot(name);
    s.type = PropertyType::Vector;
    s.value = v;
}
void ShaderGlobals::setTexture(std::string_view name, std::shared_ptr<Texture> t) {
    ShaderValue& s = slot(name);
    s.type = PropertyType::Texture;
    s.texture = std::move(t);
}

float ShaderGlobals::getFloat(std::string_view name) const { return floatOf(lookup(name)); }
Colour ShaderGlobals::getColour(std::string_view name) const { return colourOf(lookup(name)); }
Vec4 ShaderGlobals::getVector(std::string_view name) const { return vectorOf(lookup(name)); }
std::shared_ptr<Texture> ShaderGlobals::getTexture(std::string_view name) const { return textureOf(lookup(name)); }

}  // namespace eng
