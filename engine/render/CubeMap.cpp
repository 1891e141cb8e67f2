/*
 * Holds the six faces of a cube texture in memory and finds the colour that lies along a
 * direction. fromStrip cuts its picture into six images and hands them to fromFaces, which tests
 * that they match before it builds the cube and fills it. setFace replaces one face later and
 * calls touchContent. sample reads the same faces on the CPU.
 */
#include "engine/render/CubeMap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace eng {

CubeMap::CubeMap(int size) : Texture(TextureKind::CubeMap, std::max(1, size), std::max(1, size)) {
    for (auto& f : faces_) f = Image(width(), width(), {0, 0, 0, 1});
    setWrapMode(WrapMode::Clamp);
}

std::shared_ptr<CubeMap> CubeMap::fromFaces(const std::array<Image, 6>& faces, std::string* error) {
    const int s = faces[0].width();
    // Size 0 has to be refused here, since the constructor would raise it to 1 and the empty faces
    // would no longer match size().
    for (const auto& f : faces)
        if (f.width() != s || f.height() != s || s == 0) {
            if (error) *error = "cube map faces must be square and of one size";
            return nullptr;
        }
    auto cube = std::make_shared<CubeMap>(s);
    for (size_t i = 0; i < 6; ++i) cube->faces_[i] = faces[i];
    return cube;
}

std::shared_ptr<CubeMap> CubeMap::fromStrip(const Image& strip, std::string* error) {
    const int s = strip.height();
    if (s == 0 || strip.width() != s * 6) {
        if (error) *error = "a cube map strip must be six square faces wide";
        return nullptr;
    }
    std::array<Image, 6> faces;
    for (int i = 0; i < 6; ++i) {
        faces[static_cast<size_t>(i)] = Image(s, s);
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x) faces[static_cast<size_t>(i)].setPixel(x, y, strip.pixel(i * s + x, y));
    }
    return fromFaces(faces, error);
}

bool CubeMap::setFace(CubeFace face, const Image& image) {
    if (image.width() != size() || image.height() != size()) {
        logWarning("cube map '" + name + "': a face must be " + std::to_string(size()) + " pixels square; refused");
        return false;
    }
    faces_[static_cast<size_t>(face)] = image;
    touchContent();
    return true;
}

Colour CubeMap::sample(const Vec3& d) const {
    // Face coordinates (u right, v up) as seen from the centre; matches how the backend uploads.
    const Vec3 a = glm::abs(d);
    CubeFace f;
    float u, v, m;
    // The largest component picks the face; on a tie x wins over y and y over z, so (1, 1, 0)
    // reads the +x face.
    if (a.x >= a.y && a.x >= a.z) {
        m = a.x;
        f = d.x > 0 ? CubeFace::PositiveX : CubeFace::NegativeX;
        u = d.x > 0 ? -d.z : d.z;
        v = d.y;
    } else if (a.y >= a.z) {
        m = a.y;
        f = d.y > 0 ? CubeFace::PositiveY : CubeFace::NegativeY;
        u = d.x;
        v = d.y > 0 ? -d.z : d.z;
    } else {
        m = a.z;
        f = d.z > 0 ? CubeFace::PositiveZ : CubeFace::NegativeZ;
        u = d.z > 0 ? d.x : -d.x;
        v = d.y;
    }
    if (m <= 0) return {0, 0, 0, 0};
    const int s = size();
    // Dividing by m brings u and v to -1..1, which is then mapped to 0..size. With size 4, u / m =
    // 0.5 gives 3, and u / m = 1 gives 4, which the clamp pulls back to 3.
    const int x = std::clamp(static_cast<int>((u / m * 0.5f + 0.5f) * static_cast<float>(s)), 0, s - 1);
    const int y = std::clamp(static_cast<int>((v / m * 0.5f + 0.5f) * static_cast<float>(s)), 0, s - 1);
    return face(f).pixel(x, y);
}

}  // namespace eng
