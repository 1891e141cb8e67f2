/*
 * Stores a material's shader values as (id, value) pairs sorted by id. Setters reach their value
 * through slot, which inserts a missing one in its sorted place; getters by name go through find,
 * which gives null when there is none. The binary searches depend on the order in props_, so a new
 * way of adding values should go through slot too.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/render/PropertyName.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace eng {

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {}

std::shared_ptr<Material> Material::clone() const {
    auto m = std::make_shared<Material>(shader_);
    m->name = name;
    // queue_ is copied as it is, not the result of renderQueue(), so a clone without a queue of
    // its own still follows its shader.
    m->queue_ = queue_;
    m->props_ = props_;
    return m;
}

void Material::setShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }

int Material::renderQueue() const {
    if (queue_ >= 0) return queue_;
    return shader_ ? shader_->queue() : kQueueOpaque;
}

int Material::id(std::string_view name) { return PropertyName::id(name); }

const ShaderValue* Material::find(int id) const {
    auto it = std::lower_bound(props_.begin(), props_.end(), id, [](const auto& p, int i) { return p.first < i; });
    return it != props_.end() && it->first == id ? &it->second : nullptr;
}

const ShaderValue* Material::find(std::string_view name) const {
    const int i = PropertyName::find(name);
    return i < 0 ? nullptr : find(i);
}

// The reference lasts until the next insertion into props_, so finish with it before asking for
// another id.
ShaderValue& Material::slot(int id) {
    auto it = std::lower_bound(props_.begin(), props_.end(), id, [](const auto& p, int i) { return p.first < i; });
    if (it == props_.end() || it->first != id) it = props_.insert(it, {id, ShaderValue{}});
    return it->second;
}

void Material::setFloat(int id, float v) {
    ShaderValue& s = slot(id);
    s.type = PropertyType::Float;
    s.value = Vec4(v, 0, 0, 0);
}
void Material::setColour(int id, const Colour& c) {
    ShaderValue& s = slot(id);
    s.type = PropertyType::Colour;
    s.value = c.vec();
}
void Material::setVector(int id, const Vec4& v) {
    ShaderValue& s = slot(id);
    s.type = PropertyType::Vector;
    s.value = v;
}
// st is left alone, so an offset or scale set before the texture still holds.
void Material::setTexture(int id, std::shared_ptr<Texture> t) {
    ShaderValue& s = slot(id);
    s.type = PropertyType::Texture;
    s.texture = std::move(t);
}
void Material::setTextureOffset(int id, const Vec2& offset) {
    ShaderValue& s = slot(id);
    if (s.type == PropertyType::None) s.type = PropertyType::Texture;
    s.st.z = offset.x;
    s.st.w = offset.y;
}
void Material::setTextureScale(int id, const Vec2& scale) {
    ShaderValue& s = slot(id);
    if (s.type == PropertyType::None) s.type = PropertyType::Texture;
    s.st.x = scale.x;
    s.st.y = scale.y;
}

float Material::getFloat(std::string_view name) const { return floatOf(find(name)); }
Colour Material::getColour(std::string_view name) const { return colourOf(find(name)); }
Vec4 Material::getVector(std::string_view name) const { return vectorOf(find(name)); }
std::shared_ptr<Texture> Material::getTexture(std::string_view name) const { return textureOf(find(name)); }
Vec2 Material::textureOffset(std::string_view name) const {
    const ShaderValue* v = find(name);
    return v ? Vec2(v->st.z, v->st.w) : Vec2(0, 0);
}
Vec2 Material::textureScale(std::string_view name) const {
    const ShaderValue* v = find(name);
    // st holds the scale in x, y and the offset in z, w; a missing property reads as scale 1,
    // which with offset 0 changes nothing.
    return v ? Vec2(v->st.x, v->st.y) : Vec2(1, 1);
}
bool Material::hasProperty(std::string_view name) const { return find(name) != nullptr; }
bool Material::hasTexture(std::string_view name) const {
    // setTextureOffset or setTextureScale alone can make a property that has no texture, so the
    // pointer is tested too.
    const ShaderValue* v = find(name);
    return v && v->texture != nullptr;
}

void Material::removeProperty(std::string_view name) {
    const int i = PropertyName::find(name);
    std::erase_if(props_, [i](const auto& p) { return p.first == i; });
}

void Material::copyPropertiesFrom(const Material& other) {
    if (&other == this) return;
    // Merges: with ids 3 and 7 here and 7 and 9 in other, the result holds 3, 7 and 9, with 7
    // taken from other. The shader and queue_ stay.
    for (const auto& [pid, value] : other.props_) slot(pid) = value;
}

}  // namespace eng
