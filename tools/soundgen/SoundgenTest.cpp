// The Ogg Vorbis files soundgen writes, read back through the engine's decoder: every sample of a
// loop comes back (a loop one block short would tick at its seam), close to the original, the
// same bytes every build, and damaged files are refused or cut short without harm.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "tools/soundgen/Dsp.h"
#include "tools/soundgen/OggFile.h"
#include "tools/soundgen/Sounds.h"

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// Root-mean-square difference between the decoded clip and the source, relative to the source.
double relativeError(const std::vector<float>& source, const eng::AudioClip& clip) {
    double diff = 0, power = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        const double d = clip.samples()[i] / 32767.0 - source[i];
        diff += d * d;
        power += static_cast<double>(source[i]) * source[i];
    }
    return std::sqrt(diff / power);
}

std::vector<float> sweep(int rate, double seconds) {
    std::vector<float> s(static_cast<size_t>(rate * seconds));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        s[i] = static_cast<float>(0.5 * std::sin(2 * 3.14159265358979 * (220 + 400 * t) * t));
    }
    return s;
}

TEST(SoundgenOgg, ASoundComesBackWholeAndClose) {
    for (const int frames : {44100 * 3 / 2, 1000, 4096 * 3 + 17}) {
        std::vector<float> source = sweep(44100, 1.5);
        source.resize(static_cast<size_t>(frames));
        const std::string ogg = soundgen::encodeOgg(source, 44100, 0.4f, "sweep");
        ASSERT_FALSE(ogg.empty());
        EXPECT_EQ(ogg, soundgen::encodeOgg(source, 44100, 0.4f, "sweep")) << "the same bytes every time";
        std::string error;
        auto clip = eng::AudioClip::decode(bytesOf(ogg), "sweep.ogg", error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->sampleRate(), 44100);
        ASSERT_EQ(clip->frameCount(), source.size()) << frames;
        EXPECT_LT(relativeError(source, *clip), 0.1) << frames;
        // Past the headers' few kilobytes, well under the 16-bit WAVE size.
        if (frames > 44100) {
            EXPECT_LT(ogg.size(), source.size() * 2 / 4);
        }
    }
}

TEST(SoundgenOgg, LongSoundsCutOrScrambledStillGiveTheLengthTheyPromise) {
    // Long enough to decode on a worker: the length is read first, the samples later, and the two
    // must agree whatever the stream holds.
    const std::vector<float> source = sweep(44100, 20.0);
    const std::string ogg = soundgen::encodeOgg(source, 44100, 0.4f, "sweep");
    const std::string cut = ogg.substr(0, ogg.size() * 3 / 5);
    std::string scrambled = ogg;
    for (size_t i = ogg.size() / 2; i + 200 < ogg.size(); i += 3) scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5a);
    eng::LogCapture log;
    const std::string* damagedFiles[] = {&cut, &scrambled};
    for (const std::string* damaged : damagedFiles) {
        std::string error;
        auto clip = eng::AudioClip::decode(bytesOf(*damaged), "damaged.ogg", error);
        ASSERT_TRUE(clip) << error;
        EXPECT_GT(clip->frameCount(), 0u);
        EXPECT_LE(clip->frameCount(), source.size());
        EXPECT_EQ(clip->samples().size(), clip->frameCount());
    }
}

TEST(SoundgenOgg, DamagedFilesAreRefusedOrCutShort) {
    const std::vector<float> source = sweep(44100, 1.0);
    const std::string ogg = soundgen::encodeOgg(source, 44100, 0.4f, "sweep");
    ASSERT_GT(ogg.size(), 200u);
    const std::string cut = ogg.substr(0, ogg.size() / 2);
    std::string scrambled = ogg;
    for (size_t i = ogg.size() / 3; i < ogg.size(); i += 7) scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5a);
    const std::string headerOnly = ogg.substr(0, 120);
    const std::string* damagedFiles[] = {&cut, &scrambled, &headerOnly};
    for (const std::string* damaged : damagedFiles) {
        std::string error;
        auto clip = eng::AudioClip::decode(bytesOf(*damaged), "damaged.ogg", error);
        if (clip) EXPECT_LE(clip->frameCount(), source.size());
        else EXPECT_NE(error.find("damaged.ogg"), std::string::npos) << error;
    }
}

TEST(SoundgenOgg, TheShippedLoopsKeepEverySample) {
    int compressed = 0;
    for (const auto& sound : soundgen::allSounds()) {
        if (!sound.compressed) continue;
        ++compressed;
        std::string error;
        auto clip = eng::AudioClip::loadFile(std::string(SEA_BINARY_DIR) + "/assets/sounds/" + sound.name + ".ogg", error);
        ASSERT_TRUE(clip) << error;
        // Long loops decode on a worker: the length is known at once, the samples when asked for.
        const std::vector<float> source = sound.make();
        EXPECT_EQ(clip->frameCount(), source.size()) << sound.name;
        ASSERT_EQ(clip->samples().size(), source.size()) << sound.name;
        EXPECT_LT(relativeError(source, *clip), 0.15) << sound.name;
        EXPECT_EQ(clip->sampleRate(), soundgen::kRate);
    }
    EXPECT_EQ(compressed, 4) << "the music and the three long loops";
}

}  // namespace
