/*
 * Feeds JSON text to AnimationClip::parse and checks what comes back: a clip for a good document,
 * or null and an error naming the file and the fault for a bad one. The last test starts from a
 * document that parses and sends each variant made by jsonVariants() through the same call, where
 * nothing may throw.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "tests/engine/JsonVariants.h"

namespace eng::test {
namespace {

TEST(AnimationClipFile, ReadsKeysInAnyOrder) {
    std::string error;
    auto c = AnimationClip::parse(R"({"name": "wave", "length": 3, "wrap": "loop", "curves": [
        {"path": "Arm", "property": "rotation", "interpolation": "smooth",
         "keys": [[1, [0, 90, 0]], [0, [0, 0, 0]]]}]})", "wave.json", error);
    ASSERT_NE(c, nullptr) << error;
    EXPECT_EQ(c->name, "wave");
    EXPECT_FLOAT_EQ(c->length, 3.0f) << "an explicit length outlasts the keys";
    EXPECT_EQ(c->wrap, AnimWrap::Loop);
    ASSERT_EQ(c->curves.size(), 1u);
    // The file lists the key at 1 before the key at 0, so finding 0 first shows that parsing sorts
    // them.
    EXPECT_FLOAT_EQ(c->curves[0].keys[0].time, 0.0f);
    // Smooth and linear agree at the midpoint (3 · 0.25 − 2 · 0.125 = 0.5), so half of 90 degrees
    // is 45 either way.
    EXPECT_NEAR(angleBetween(c->curves[0].sampleRotation(0.5f), fromEuler({0, 45, 0})), 0.0f, 1e-2);
}

TEST(AnimationClipFile, RefusesBadFilesNamingTheFault) {
    struct Row {
        const char* text;
        const char* fault;
    } rows[] = {
        {"not json", "not a JSON object"},
        {R"({"curves": 3})", "\"curves\" must be a list"},
        {R"({"wrap": "bounce", "curves": []})", "\"wrap\""},
        {R"({"length": -1, "curves": []})", "\"length\""},
        {R"({"curves": [{"property": "colour", "keys": [[0, [0, 0, 0]]]}]})", "curve 0: \"property\""},
        {R"({"curves": [{"property": 5, "keys": [[0, [0, 0, 0]]]}]})", "curve 0: \"property\""},
        {R"({"curves": [{"property": "scale", "interpolation": "cubic", "keys": [[0, [1, 1, 1]]]}]})", "\"interpolation\""},
        {R"({"curves": [{"property": "scale", "keys": []}]})", "\"keys\""},
        {R"({"curves": [{"property": "scale", "keys": [[0, [1, 1]]]}]})", "a key is not"},
        {R"({"curves": [{"property": "scale", "keys": [[-1, [1, 1, 1]]]}]})", "a key is not"},
        {R"({"curves": [{"path": 3, "property": "scale", "keys": [[0, [1, 1, 1]]]}]})", "\"path\""},
    };
    for (const Row& r : rows) {
        // A fresh string for each row, so an earlier row's message cannot satisfy the searches
        // below.
        std::string error;
        EXPECT_EQ(AnimationClip::parse(r.text, "bad.json", error), nullptr) << r.text;
        EXPECT_NE(error.find("'bad.json'"), std::string::npos) << error;
        EXPECT_NE(error.find(r.fault), std::string::npos) << error;
    }
}

TEST(AnimationClipFile, NeverThrowsOnAnyTypeInAnyPosition) {
    const std::string valid = R"({"name": "wave", "length": 3, "wrap": "loop", "curves": [
        {"path": "Arm", "property": "rotation", "interpolation": "smooth", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}]})";
    std::string error;
    // The base document has to parse, or every variant might be refused for one shared reason and
    // the loop would prove little.
    ASSERT_NE(AnimationClip::parse(valid, "v.json", error), nullptr) << error;
    for (const auto& v : jsonVariants(valid)) {
        error.clear();
        std::shared_ptr<AnimationClip> clip;
        EXPECT_NO_THROW(clip = AnimationClip::parse(v.text, "v.json", error)) << v.where;
        // Takes no side on which variants are good: a clip must come with no message, and null
        // with one. That is why error is cleared on every pass.
        EXPECT_EQ(clip == nullptr, !error.empty()) << v.where << ": " << error;
    }
}

}  // namespace
}  // namespace eng::test
