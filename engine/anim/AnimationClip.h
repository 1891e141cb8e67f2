#pragma once
// An animation clip: keyframed positions, rotations and scales of an object and its children,
// named by their path below the animated object ("" is the object itself, "Arm/Hand" a grandchild).
//
// Clip files are JSON, one clip per file:
//
//   { "name": "action6", "length": 1.2, "wrap": "loop",
//     "curves": [
//       { "path": "Arm", "property": "rotation", "interpolation": "smooth",
//         "keys": [[0, [0, 0, 0]], [0.6, [0, 30, 0]], [1.2, [0, 0, 0]]] },
//       { "path": "", "property": "position", "keys": [[0, [0, 0, 0]], [1.2, [0, 0.5, 0]]] } ] }
//
// Values are local to the parent: positions in world units, rotations as Euler degrees [x, y, z]
// (turning the short way between neighbouring keys), scales as factors. "length" defaults to the
// last key's time, "wrap" to "once", "interpolation" to "linear", "name" to the file's stem.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Maths.h"

namespace eng {

class SceneObject;

enum class AnimWrap { Once, Loop };
enum class AnimInterpolation { Linear, Smooth };
enum class AnimProperty { Position, Rotation, Scale };

struct AnimKey {
    float time = 0;   // seconds from the clip's start, >= 0
    Vec3 value{0, 0, 0};  // position, Euler degrees or scale
};

struct AnimCurve {
    std::string path;  // below the animated object; "" = the object itself
    AnimProperty property = AnimProperty::Position;
    AnimInterpolation interpolation = AnimInterpolation::Linear;
    std::vector<AnimKey> keys;   // sorted by time, at least one
    std::vector<Quat> rotations;  // the rotation keys as quaternions, filled by finish()

    Vec3 sampleVector(float time) const;
    Quat sampleRotation(float time) const;
};

class AnimationClip {
public:
    std::string name;
    float length = 0;  // seconds, >= 0
    AnimWrap wrap = AnimWrap::Once;
    std::vector<AnimCurve> curves;

    // Sorts keys, fills the rotation quaternions and the default length; call after building a
    // clip in code.
    void finish();
    // Poses root and its children at time seconds into the clip (clamped to 0..length).
    // Curves whose path names no child are skipped.
    void apply(SceneObject& root, float time) const;

    // Null with error naming the file and the fault.
    static std::shared_ptr<AnimationClip> parse(const std::string& text, const std::string& name, std::string& error);
    static std::shared_ptr<AnimationClip> loadFile(const std::string& path, std::string& error);
};

}  // namespace eng
