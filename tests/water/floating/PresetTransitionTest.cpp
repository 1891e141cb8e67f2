/*
 * Checks the timed blend between two presets, driven in two ways: by calling SetLerpTransition
 * directly once a frame, or by arming it with SetPresetTransition and letting PresetUpdate advance
 * it. The position is kept in presetTransitionCurrent and grows by frame time over duration, so a
 * frame has to run before each step. On arrival presetIndex becomes the target and the position
 * returns to 0. The tests set that position to 0 first when they want a gradual blend, since a new
 * surface would jump straight to the target.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/water/floating/HeightQueryWorld.h"
#include "water/PresetLine.h"

namespace water::test {

namespace {

std::vector<std::string> oceanLines() {
    std::ifstream in(SEA_SOURCE_DIR "/assets/water/presets/UNDALIA_PRESET_ocean.txt", std::ios::binary);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l, '\n');) out.push_back(l);
    return out;
}

// A sea with the shipped ocean presets loaded and a steady frame time for the blend steps.
struct BlendSea {
    // Has to stay above the reference, which is bound to this world's surface when the members are
    // initialised in order.
    HeightQueryWorld sea;
    UndaliaObject& w;
    BlendSea() : w(*sea.surface) {
        sea.module->includePresetsInBuild = true;
        sea.settle();
        // Replaces the lines after the world has settled, so that whatever was loaded at start
        // does not decide the indices used by the tests.
        w.presetDataArray = oceanLines();
    }
    // One step of the given frame time, as a caller driving the blend once per frame does.
    void step(int frm, int to, float duration, float frameSeconds) {
        sea.engine->frame(frameSeconds);  // frameDuration() is that frame's
        w.SetLerpTransition(frm, to, duration);
    }
};

}  // namespace

// A blend that only evaluated its formula at the end could miss the target by the last bit. The
// colours here are picked to make that happen, so the arrival has to assign the target itself.
TEST(PresetTransitionTest, AFinishedBlendTakesTheTargetColourExactly) {
    // 0.28 + (0.91 - 0.28) * 1 is 0.91 plus an ulp in float arithmetic.
    BlendSea b;
    PresetLine::Values from{}, to{};
    const int high = PresetLine::colourIndex("_HighColor");
    from.colours[static_cast<size_t>(high)] = {0.28f, 0.35f, 0.49f, 1};
    to.colours[static_cast<size_t>(high)] = {0.91f, 0.91f, 4.68f, 1};
    b.w.presetDataArray = {PresetLine::build("from", from), PresetLine::build("to", to)};
    // Read back through the line, so that the expected value has gone through the same text as the
    // one the blend uses.
    const eng::Colour target = b.w.PresetGetColor(1, "_HighColor");
    // The volatile variables keep the compiler from working out the sum in advance; the rounding
    // has to happen at run time.
    volatile float p = 0.28f, q = target.r;
    ASSERT_NE(p + (q - p) * 1.0f, q) << "the fixture must show the rounding";
    for (float t : {0.0f, 1.0f, 1.5f}) {
        b.w.presetTransitionCurrent = t;
        b.w.SetLerpTransition(0, 1, 0.0f);  // no duration: the target at once
        EXPECT_EQ(b.w.colorSurfHigh, target) << t;
    }
}

TEST(PresetTransitionTest, QuarterSecondStepsMoveNumbersAlongTheCurveAndColoursStraight) {
    BlendSea b;
    UndaliaObject& w = b.w;
    w.presetTransitionCurrent = 0;
    const float fromH = w.PresetGetFloat(0, "_WaveHeight"), toH = w.PresetGetFloat(2, "_WaveHeight");
    const eng::Colour fromC = w.PresetGetColor(0, "_HighColor"), toC = w.PresetGetColor(2, "_HighColor");
    // With equal heights the steps below would pass without any blending.
    ASSERT_NE(fromH, toH);
    struct Row { float numbers; float colours; };
    const Row rows[] = {{0.15625f, 0.25f}, {0.5f, 0.5f}, {0.84375f, 0.75f}};
    for (const Row& r : rows) {
        b.step(0, 2, 1.0f, 0.25f);
        EXPECT_NEAR(w.waveHeight, fromH + (toH - fromH) * r.numbers, 1e-5);
        EXPECT_NEAR(w.colorSurfHigh.g, fromC.g + (toC.g - fromC.g) * r.colours, 1e-5);
        EXPECT_EQ(w.presetIndex, -1) << "not there yet";
    }
    b.step(0, 2, 1.0f, 0.25f);
    EXPECT_EQ(w.presetIndex, 2) << "the fourth step arrives";
    EXPECT_EQ(w.presetTransitionCurrent, 0.0f);
    EXPECT_EQ(w.colorSurfHigh, toC) << "exactly the target colour";
    EXPECT_FLOAT_EQ(w.waveHeight, toH);
}

TEST(PresetTransitionTest, EveryBlendedValueFollowsItsLookupsAndTheOthersStay) {
    BlendSea b;
    UndaliaObject& w = b.w;
    w.presetTransitionCurrent = 0;
    // Marker values for fields the blend must leave alone; they are compared again at the end.
    w.flow_dir_degrees = 123;
    w.waveScale = 0.77f;
    w.castshadowColor = {0.1f, 0.2f, 0.3f, 0.4f};
    w.foamSpeed = 0.66f;
    // Half a second of a two-second blend: the numbers are at 0.15625 on the curve and the colours
    // at 0.25.
    b.step(1, 3, 2.0f, 0.5f);  // t = 0.25
    const float s = 0.15625f;
    for (const auto& blk : PresetLine::numberBlocks()) {
        // Blocks without a key have no field to compare, and other kinds are not a plain copy of
        // the stored number.
        if (!blk.key || blk.kind != PresetLine::NumberKind::Plain) continue;
        const std::string key = blk.key;
        // These keys are loaded by name but take no part in the blend. A field added to the blend
        // has to leave this list, and a new unblended one has to join it.
        const bool blended = key != "_MasterScale" && key != "_DetailScale" && key != "_WaveScale" &&
                             key != "_UnderRefractionScale" && key != "_FlowSpeed" && key != "_FoamSpeed" &&
                             key != "_CastShadowStrength" && key != "_CastShadowFade";
        if (!blended) continue;
        const float a = w.PresetGetFloat(1, key), z = w.PresetGetFloat(3, key);
        EXPECT_NEAR(w.*(blk.field), z * s + a * (1 - s), 1e-5) << key;
    }
    // Stops before the last colour block; castshadowColor is checked separately below for staying
    // unchanged.
    for (size_t i = 0; i + 1 < PresetLine::colourBlocks().size(); ++i) {
        const auto& blk = PresetLine::colourBlocks()[i];
        const eng::Colour a = w.PresetGetColor(1, blk.key), z = w.PresetGetColor(3, blk.key);
        EXPECT_NEAR((w.*(blk.field)).b, a.b + (z.b - a.b) * 0.25f, 1e-5) << blk.key;
    }
    EXPECT_EQ(w.flow_dir_degrees, 123);
    EXPECT_EQ(w.waveScale, 0.77f);
    EXPECT_EQ(w.castshadowColor, eng::Colour(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(w.foamSpeed, 0.66f);
}

TEST(PresetTransitionTest, AFreshBlendPositionOrNoDurationArrivesAtOnce) {
    struct Row { float current; float duration; };
    // A position already at 1 arrives whatever the duration. Zero and negative durations arrive
    // from any position and must not be used as a divisor.
    for (const Row r : {Row{1, 3}, Row{0, 0}, Row{0.3f, -1}}) {
        BlendSea b;
        b.w.presetTransitionCurrent = r.current;
        b.step(4, 5, r.duration, 0.02f);
        EXPECT_EQ(b.w.presetIndex, 5) << r.current << " / " << r.duration;
        EXPECT_EQ(b.w.colorSurfHigh, b.w.PresetGetColor(5, "_HighColor"));
        EXPECT_FALSE(b.w.presetStartTransition);
    }
}

TEST(PresetTransitionTest, IndicesNotBelowTheLoadedLinesChangeNothing) {
    BlendSea b;
    UndaliaObject& w = b.w;
    w.SetPresetTransition(1, 2, 4);
    // With eight lines loaded, 8 is the first index out of range. The pairs test it as source, as
    // target, and on both sides.
    for (const auto& [frm, to] : {std::pair{8, 0}, std::pair{0, 8}, std::pair{20, 20}}) {
        // The duration 9 differs from the armed 4, so a call that stored its time before checking
        // the indices would be caught.
        w.SetPresetTransition(frm, to, 9);
        w.SetLerpTransition(frm, to, 9);
        EXPECT_EQ(w.presetTransIndexFrm, 1);
        EXPECT_EQ(w.presetTransIndexTo, 2);
        EXPECT_EQ(w.presetTransitionTime, 4);
        EXPECT_TRUE(w.presetStartTransition);
    }
}

TEST(PresetTransitionTest, AnArmedTransitionAdvancesOnPresetUpdates) {
    BlendSea b;
    UndaliaObject& w = b.w;
    w.presetIndex = 0;
    w.PresetLoad();  // in use: 0, so presetUseIndex is 1
    w.SetPresetTransition(0, 1, 1.0f);
    w.presetTransitionCurrent = 0;
    int updates = 0;
    // The limit of 100 ends the loop if the transition never finishes, so a failure shows as a
    // wrong count and not as a hang.
    while (w.presetStartTransition && updates < 100) {
        b.sea.engine->frame(0.25f);
        w.PresetUpdate();
        ++updates;
    }
    // One second in steps of 0.25 takes four updates. Fewer would mean that running a frame
    // advances the blend as well.
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(w.presetIndex, 1);
    EXPECT_FLOAT_EQ(w.waveHeight, w.PresetGetFloat(1, "_WaveHeight"));

    // Without shipped presets the update only invalidates the change caches.
    b.sea.module->includePresetsInBuild = false;
    w.SetPresetTransition(1, 2, 0.1f);
    b.sea.engine->frame(0.02f);
    // Set after the frame, so that the values checked below can only have been changed by
    // PresetUpdate.
    w.currentWaveHeight = 5;
    w.texturesWereSet = true;
    w.PresetUpdate();
    EXPECT_EQ(w.currentWaveHeight, -1);
    EXPECT_FALSE(w.texturesWereSet);
    EXPECT_TRUE(w.presetStartTransition) << "did not advance";
}

}  // namespace water::test
