#pragma once
// The light component ("Light"). A spot light may project a cookie texture (its rgb multiplies
// the light; caustics animate one). Lights shine along their object's forward axis.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Maths.h"

namespace eng {

class RenderSystem;
class Texture2D;

enum class LightType { Directional, Point, Spot };

// Intensities above this are drawn as this (a doubled caustic light stays in range).
inline constexpr float kMaxLightIntensity = 8.0f;

class Light : public Component {
public:
    ~Light() override;

    LightType type = LightType::Directional;
    Colour colour{1, 1, 1, 1};  // 0..1 per channel
    float intensity = 1.0f;  // multiplier, 0..8
    float range = 10.0f;  // metres a point or spot light reaches, > 0
    float spotAngle = 30.0f;  // full cone angle of a spot light, degrees, 1..179
    std::shared_ptr<Texture2D> cookie;  // spot lights only; null: none
    std::uint32_t cullingMask = 0xffffffffu;  // layers lit, bit n = layer n

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    // The culling mask as scene files write it: a number, -1 for every layer.
    long long cullingMaskValue() const { return cullingMask; }
    void setCullingMaskValue(long long v) { cullingMask = static_cast<std::uint32_t>(v & 0xffffffffLL); }

    // ---- Renderer use ------------------------------------------------------------------------
    void setSystem(RenderSystem* s) { system_ = s; }

protected:
    void onAttached() override;
    void onDetached() override;

private:
    bool enabled_ = true;
    RenderSystem* system_ = nullptr;
};

}  // namespace eng
