#pragma once
// A shader plus the values of its properties. Properties are named after the shader's uniforms
// ("_WaveHeight", "_MainTex") and are kept by name whatever the shader, so a material may switch
// shaders (above and below the water) and keep its values; a property the shader does not use is
// simply not sent. Each texture property also has a scale and an offset, sent to the uniform
// "<name>_ST" as vec4(scale.x, scale.y, offset.x, offset.y).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Maths.h"
#include "engine/render/ShaderValue.h"

namespace eng {

class Shader;
class Texture;

class Material {
public:
    explicit Material(std::shared_ptr<Shader> shader = nullptr);
    // A copy with the same shader, queue and property values (an instance material).
    std::shared_ptr<Material> clone() const;

    std::string name;  // for logs, may be empty

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void setShader(std::shared_ptr<Shader> shader);

    // Draw order: the material's own queue, or the shader's while it is -1.
    int renderQueue() const;
    void setRenderQueue(int queue) { queue_ = queue < -1 ? -1 : queue; }

    void setFloat(std::string_view name, float v) { setFloat(id(name), v); }
    void setInt(std::string_view name, int v) { setFloat(id(name), static_cast<float>(v)); }
    void setColour(std::string_view name, const Colour& c) { setColour(id(name), c); }
    void setVector(std::string_view name, const Vec4& v) { setVector(id(name), v); }
    void setTexture(std::string_view name, std::shared_ptr<Texture> t) { setTexture(id(name), std::move(t)); }
    void setTextureOffset(std::string_view name, const Vec2& offset) { setTextureOffset(id(name), offset); }
    void setTextureScale(std::string_view name, const Vec2& scale) { setTextureScale(id(name), scale); }

    // Unset properties read 0, (0, 0, 0, 0), null, offset (0, 0) and scale (1, 1).
    float getFloat(std::string_view name) const;
    int getInt(std::string_view name) const { return static_cast<int>(getFloat(name)); }
    Colour getColour(std::string_view name) const;
    Vec4 getVector(std::string_view name) const;
    std::shared_ptr<Texture> getTexture(std::string_view name) const;
    Vec2 textureOffset(std::string_view name) const;
    Vec2 textureScale(std::string_view name) const;
    bool hasProperty(std::string_view name) const;
    // A texture (not null) is set under this name.
    bool hasTexture(std::string_view name) const;
    void removeProperty(std::string_view name);

    // Takes every property value of other (keeping its own shader and queue); properties only
    // this material has stay.
    void copyPropertiesFrom(const Material& other);

    // ---- By PropertyName id (hot paths) ------------------------------------------------------
    void setFloat(int id, float v);
    void setColour(int id, const Colour& c);
    void setVector(int id, const Vec4& v);
    void setTexture(int id, std::shared_ptr<Texture> t);
    void setTextureOffset(int id, const Vec2& offset);
    void setTextureScale(int id, const Vec2& scale);
    const ShaderValue* find(int id) const;
    const std::vector<std::pair<int, ShaderValue>>& properties() const { return props_; }

private:
    static int id(std::string_view name);
    const ShaderValue* find(std::string_view name) const;
    ShaderValue& slot(int id);

    std::shared_ptr<Shader> shader_;
    int queue_ = -1;
    std::vector<std::pair<int, ShaderValue>> props_;  // sorted by id
};

}  // namespace eng
