#pragma once
// A GPU program found by name ("Standard", "Unlit/Colour", "Undalia2/water_basic") with the
// render state its source asks for. The sources are complete GLSL ES 3.00 texts; see
// ShaderLibrary.h for the file layout and the pragmas that set the state and property defaults.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Maths.h"
#include "engine/render/GpuSlot.h"

namespace eng {

enum class BlendMode { Off, Alpha, Additive, Premultiplied, Multiply };
enum class CullMode { Back, Front, Off };
enum class DepthTest { LessEqual, Less, Equal, GreaterEqual, Greater, NotEqual, Always };
// What an unset sampler property reads.
enum class DefaultTexture { White, Black, Grey, Normal };

// Draw order buckets: lower queues draw first; from kQueueTransparent on, back to front.
inline constexpr int kQueueBackground = 1000;
inline constexpr int kQueueOpaque = 2000;
inline constexpr int kQueueTransparent = 3000;
// A camera's sky draws after the opaque objects that write depth, just before the first draw that
// writes none (a haze over the sky) or that comes from this queue on: its far-plane depth keeps it
// behind what is already there, so it is shaded only where nothing stands in front of it.
inline constexpr int kQueueSky = 2500;
inline constexpr int kQueueOverlay = 4000;

struct ShaderState {
    BlendMode blend = BlendMode::Off;
    CullMode cull = CullMode::Back;
    bool depthWrite = true;
    DepthTest depthTest = DepthTest::LessEqual;
    int queue = kQueueOpaque;  // 0..5000
};

// The value a property has while neither the material nor a global value sets it.
struct ShaderDefault {
    int id = -1;  // PropertyName id
    Vec4 value{0, 0, 0, 0};
    bool isTexture = false;
    DefaultTexture texture = DefaultTexture::White;
};

class Shader {
public:
    Shader(std::string name, std::string vertexSource, std::string fragmentSource, ShaderState state = {},
           std::vector<ShaderDefault> defaults = {}, bool isError = false);
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    const std::string& name() const { return name_; }
    const std::string& vertexSource() const { return vertex_; }
    const std::string& fragmentSource() const { return fragment_; }
    const ShaderState& state() const { return state_; }
    int queue() const { return state_.queue; }
    const std::vector<ShaderDefault>& defaults() const { return defaults_; }
    const ShaderDefault* defaultFor(int id) const;
    // The magenta fallback drawn for a missing shader.
    bool isError() const { return isError_; }
    // The GPU refused the source (logged once); the error shader draws in its place.
    bool broken() const { return broken_; }

    // ---- Backend use -----------------------------------------------------------------------
    void markBroken() const { broken_ = true; }
    GpuSlot& gpu() const { return gpu_; }

private:
    std::string name_;
    std::string vertex_;
    std::string fragment_;
    ShaderState state_;
    std::vector<ShaderDefault> defaults_;
    bool isError_;
    mutable bool broken_ = false;
    mutable GpuSlot gpu_;
};

}  // namespace eng
