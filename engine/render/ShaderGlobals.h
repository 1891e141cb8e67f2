#pragma once
// Global shader values: set once, read by every shader that declares a uniform of that name and
// whose material does not set it.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/ShaderValue.h"

namespace eng {

class ShaderGlobals {
public:
    void setFloat(std::string_view name, float v);
    void setColour(std::string_view name, const Colour& c);
    void setVector(std::string_view name, const Vec4& v);
    void setTexture(std::string_view name, std::shared_ptr<Texture> t);
    // Unset values read 0, (0, 0, 0, 0) or null.
    float getFloat(std::string_view name) const;
    Colour getColour(std::string_view name) const;
    Vec4 getVector(std::string_view name) const;
    std::shared_ptr<Texture> getTexture(std::string_view name) const;
    void clear() { values_.clear(); }

    // By PropertyName id; null when unset.
    const ShaderValue* find(int id) const {
        return id >= 0 && static_cast<size_t>(id) < values_.size() && values_[static_cast<size_t>(id)].type != PropertyType::None
                   ? &values_[static_cast<size_t>(id)]
                   : nullptr;
    }

private:
    ShaderValue& slot(std::string_view name);
    const ShaderValue* lookup(std::string_view name) const;
    std::vector<ShaderValue> values_;  // indexed by PropertyName id
};

}  // namespace eng
