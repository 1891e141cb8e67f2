/*
 * Turns JSON text into keyframed clips and poses a scene object and its children from them.
 * loadFile reads the text and hands it to parse, which checks each member it uses, builds the
 * curves and ends with finish; a clip built in code needs finish too. apply then samples each
 * curve through segment, which finds the two neighbouring keys and the blend between them.
 * Position and scale blend the key values, while rotation blends the quaternions that finish
 * derives, so keys changed later need another finish.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/JsonDocument.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/WholeFile.h"

namespace eng {

namespace {

// The segment around time and how far into it (0..1), eased for smooth curves.
size_t segment(const AnimCurve& c, float time, float& t) {
    const auto& k = c.keys;
    // Times up to the first key hold that key; a lone key also lands here because it has no
    // neighbour to blend with, and the size() - 2 below would wrap round.
    if (time <= k.front().time || k.size() == 1) {
        t = 0;
        return 0;
    }
    if (time >= k.back().time) {
        // At or past the last key the final pair is returned fully blended, so callers can still
        // read element i + 1.
        t = 1;
        return k.size() - 2;
    }
    // The first key later than time ends the segment. With keys at 0, 1, 1 and 2, time 1 finds
    // index 3 and so starts at index 2: two keys at one time make a jump to the later one.
    auto it = std::upper_bound(k.begin(), k.end(), time, [](float v, const AnimKey& key) { return v < key.time; });
    size_t i = static_cast<size_t>(it - k.begin()) - 1;
    const float span = k[i + 1].time - k[i].time;
    t = span > 0 ? (time - k[i].time) / span : 1.0f;
    // Smoothstep slows the blend at both keys: a quarter of the way gives 0.15625, halfway stays
    // 0.5.
    if (c.interpolation == AnimInterpolation::Smooth) t = t * t * (3 - 2 * t);
    return i;
}

using J = JsonDocument;

bool readVec3(const nlohmann::json& j, Vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i)
        if (!J::number(&j[static_cast<size_t>(i)], out[i])) return false;
    return true;
}

// A text member, the fallback when absent, and something no check accepts when it is not a text.
std::string textOr(const nlohmann::json& j, const char* key, const std::string& fallback) {
    const nlohmann::json* m = J::member(j, key);
    if (!m) return fallback;
    std::string s;
    // A member of the wrong type must not pass as the default, so parse sees a value that matches
    // no keyword and fails.
    return J::text(m, s) ? s : std::string("\x01");
}

}  // namespace

Vec3 AnimCurve::sampleVector(float time) const {
    if (keys.empty()) return {0, 0, 0};
    float t = 0;
    size_t i = segment(*this, time, t);
    if (keys.size() == 1) return keys[0].value;
    return keys[i].value + (keys[i + 1].value - keys[i].value) * t;
}

// Blends rotations by the key times, so it relies on rotations having one entry per key in the
// same order.
Quat AnimCurve::sampleRotation(float time) const {
    if (rotations.empty()) return Quat(1, 0, 0, 0);
    float t = 0;
    size_t i = segment(*this, time, t);
    if (rotations.size() == 1) return rotations[0];
    return slerp(rotations[i], rotations[i + 1], t);
}

void AnimationClip::finish() {
    float last = 0;
    for (auto& c : curves) {
        // Stable, so keys sharing a time keep their listed order, which decides the direction of a
        // jump.
        std::stable_sort(c.keys.begin(), c.keys.end(), [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
        c.rotations.clear();
        if (c.property == AnimProperty::Rotation)
            for (const auto& k : c.keys) c.rotations.push_back(fromEuler(k.value));
        if (!c.keys.empty()) last = std::max(last, c.keys.back().time);
    }
    // A given length stands: shorter than the last key cuts the curves off in apply, longer holds
    // the last pose.
    if (length <= 0) length = last;
}

void AnimationClip::apply(SceneObject& root, float time) const {
    time = std::clamp(time, 0.0f, length);
    for (const auto& c : curves) {
        SceneObject* target = c.path.empty() ? &root : root.findChild(c.path);
        if (!target || c.keys.empty()) continue;
        Transform& tr = target->transform();
        switch (c.property) {
            case AnimProperty::Position: tr.setLocalPosition(c.sampleVector(time)); break;
            case AnimProperty::Rotation: tr.setLocalRotation(c.sampleRotation(time)); break;
            case AnimProperty::Scale: tr.setLocalScale(c.sampleVector(time)); break;
        }
    }
}

std::shared_ptr<AnimationClip> AnimationClip::parse(const std::string& text, const std::string& name, std::string& error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AnimationClip> {
        error = "animation clip '" + name + "': " + why;
        return nullptr;
    };
    nlohmann::json j;
    std::string why;
    if (!J::parse(text, j, why)) return fail("not a JSON object: " + why);
    if (!j.is_object()) return fail("not a JSON object");
    auto clip = std::make_shared<AnimationClip>();
    // The stem is only the default, so "walk.json" gives "walk" until a "name" member replaces it.
    clip->name = std::filesystem::path(name).stem().string();
    if (const auto* n = J::member(j, "name"); n && !J::text(n, clip->name)) return fail("\"name\" must be a text");
    if (const auto* l = J::member(j, "length")) {
        float length = 0;
        if (!J::number(l, length) || length < 0) return fail("\"length\" must be a number >= 0");
        clip->length = length;
    }
    if (const auto* w = J::member(j, "wrap")) {
        if (*w == "loop") clip->wrap = AnimWrap::Loop;
        else if (*w == "once") clip->wrap = AnimWrap::Once;
        else return fail("\"wrap\" must be \"once\" or \"loop\"");
    }
    const auto* curves = J::member(j, "curves");
    if (!curves || !curves->is_array()) return fail("\"curves\" must be a list");
    for (size_t ci = 0; ci < curves->size(); ++ci) {
        const auto& jc = (*curves)[ci];
        const std::string where = "curve " + std::to_string(ci) + ": ";
        if (!jc.is_object()) return fail(where + "not an object");
        AnimCurve c;
        if (const auto* p = J::member(jc, "path"); p && !J::text(p, c.path)) return fail(where + "\"path\" must be a text");
        const auto prop = textOr(jc, "property", "");
        if (prop == "position") c.property = AnimProperty::Position;
        else if (prop == "rotation") c.property = AnimProperty::Rotation;
        else if (prop == "scale") c.property = AnimProperty::Scale;
        else return fail(where + "\"property\" must be \"position\", \"rotation\" or \"scale\"");
        const auto interp = textOr(jc, "interpolation", "linear");
        if (interp == "linear") c.interpolation = AnimInterpolation::Linear;
        else if (interp == "smooth") c.interpolation = AnimInterpolation::Smooth;
        else return fail(where + "\"interpolation\" must be \"linear\" or \"smooth\"");
        const auto* keys = J::member(jc, "keys");
        if (!keys || !keys->is_array() || keys->empty())
            return fail(where + "\"keys\" must be a list of [time, [x, y, z]]");
        for (const auto& jk : *keys) {
            AnimKey k;
            if (!jk.is_array() || jk.size() != 2 || !J::number(&jk[0], k.time) || k.time < 0 || !readVec3(jk[1], k.value))
                return fail(where + "a key is not [time >= 0, [x, y, z]]");
            c.keys.push_back(k);
        }
        clip->curves.push_back(std::move(c));
    }
    // Needed before the clip is handed out: it sorts keys that the file may list in any order and
    // fills the length when it was absent or zero.
    clip->finish();
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::loadFile(const std::string& path, std::string& error) {
    std::string text;
    if (!WholeFile::read(path, text)) {
        error = "cannot open animation clip '" + path + "'";
        return nullptr;
    }
    return parse(text, path, error);
}

}  // namespace eng
