#pragma once
// A camera's own sky ("Skybox" component beside a Camera): while enabled with a material it
// replaces the scene's sky box for that camera.

#include <memory>

#include "engine/core/Component.h"

namespace eng {

class Material;

class Skybox : public Component {
public:
    std::shared_ptr<Material> material;  // null: the scene's sky box
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

private:
    bool enabled_ = true;
};

}  // namespace eng
