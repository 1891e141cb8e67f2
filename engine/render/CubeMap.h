#pragma once
// A cube map (sky boxes, reflections): six square faces in the order +x, -x, +y, -y, +z, -z of
// the engine's space. Each face is an image as seen from the centre of the cube, looking along
// its axis with +y up (the +y face has -z up, the -y face +z up), its rows bottom first like
// every Image.

#include <array>
#include <memory>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace eng {

enum class CubeFace { PositiveX, NegativeX, PositiveY, NegativeY, PositiveZ, NegativeZ };

class CubeMap : public Texture {
public:
    // size: pixels per face edge, >= 1; faces start black.
    explicit CubeMap(int size);
    // Six faces of one size, or one strip six faces wide (+x, -x, +y, -y, +z, -z left to right).
    // Null with error set when the sizes do not fit.
    static std::shared_ptr<CubeMap> fromFaces(const std::array<Image, 6>& faces, std::string* error = nullptr);
    static std::shared_ptr<CubeMap> fromStrip(const Image& strip, std::string* error = nullptr);

    int size() const { return width(); }
    // A face of the wrong size is refused with a log line.
    bool setFace(CubeFace face, const Image& image);
    const Image& face(CubeFace f) const { return faces_[static_cast<size_t>(f)]; }
    // Colour seen along a direction (nearest texel), for CPU-side checks and probes.
    Colour sample(const Vec3& direction) const;

private:
    std::array<Image, 6> faces_;
};

}  // namespace eng
