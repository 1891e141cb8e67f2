// Clips from files, and sources and listeners from scene files.

#include "AudioFixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioTypes.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/io/TempFolder.h"

namespace eng::test {
namespace {

// Builds a wave file in memory, one chunk after another. The header fields are written as given
// and not checked, so the tests can also ask for files that must be refused, such as one with zero
// channels.
std::vector<std::uint8_t> wav(int format, int channels, int rate, int bits, const std::vector<std::uint8_t>& data,
                              bool extensible = false) {
    std::vector<std::uint8_t> b;
    // Low byte first, as RIFF wants: 22050 is 0x5622 and is written as 22 56 00 00.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
    auto u16 = [&](std::uint32_t v) { for (int i = 0; i < 2; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    // The overall size stays 0, so a reader has to go by the chunks themselves and not by this
    // field.
    u32(0);
    tag("WAVE");
    tag("LIST");  // a chunk the reader must skip
    // The size says 3 but four bytes follow, as chunks are padded to an even length. A reader that
    // skips only 3 looks for "fmt " one byte too early.
    u32(3);
    b.insert(b.end(), {'a', 'b', 'c', 0});  // odd size, padded
    tag("fmt ");
    // The extensible form adds 24 bytes to the usual 16: a 2-byte size, then the 22 bytes it
    // announces (2 + 4 + 16).
    u32(extensible ? 40 : 16);
    u16(extensible ? 0xFFFE : static_cast<std::uint32_t>(format));
    u16(static_cast<std::uint32_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: 16-bit stereo at 22050 gives 88200 and 4.
    u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    u16(static_cast<std::uint32_t>(channels * bits / 8));
    u16(static_cast<std::uint32_t>(bits));
    if (extensible) {
        u16(22);
        u16(static_cast<std::uint32_t>(bits));
        u32(0);
        // The tag above only says "extensible"; the real format sits in the first two bytes of the
        // 16-byte sub-format. The other 14 are left zero.
        u16(static_cast<std::uint32_t>(format));
        for (int i = 0; i < 14; ++i) b.push_back(0);
    }
    tag("data");
    u32(static_cast<std::uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST(AudioClip, DecodesTheWaveFormatsItKnows) {
    float half = 0.5f, neg = -1.0f;
    std::vector<std::uint8_t> floats(8);
    std::memcpy(floats.data(), &half, 4);
    std::memcpy(floats.data() + 4, &neg, 4);
    // Expected samples are 16-bit whatever the source. 8-bit data is unsigned around 128, so 255
    // gives (255 − 128) · 256 = 32512. 24-bit keeps the top two bytes, 0x123400 becoming 0x1234.
    // Floats scale by 32767 and round, so 0.5 gives 16384 and -1 gives -32767. Four channels are
    // averaged: (4 + 8 + 0 + 0) / 4 = 3. In the truncated row five bytes hold one 4-byte stereo
    // frame, and the odd byte is dropped.
    struct Row {
        const char* what;
        std::vector<std::uint8_t> file;
        int channels;
        std::vector<std::int16_t> samples;
    } rows[] = {
        {"16-bit stereo", wav(1, 2, 22050, 16, {0x01, 0x00, 0xff, 0xff, 0x00, 0x80, 0xff, 0x7f}), 2, {1, -1, -32768, 32767}},
        {"8-bit mono", wav(1, 1, 8000, 8, {128, 0, 255}), 1, {0, -32768, 32512}},
        {"24-bit mono", wav(1, 1, 48000, 24, {0x00, 0x34, 0x12}), 1, {0x1234}},
        {"float mono", wav(3, 1, 44100, 32, floats), 1, {16384, -32767}},
        {"extensible 16-bit", wav(1, 1, 44100, 16, {0x10, 0x00}, true), 1, {16}},
        {"four channels fold to mono", wav(1, 4, 44100, 16, {4, 0, 8, 0, 0, 0, 0, 0}), 1, {3}},
        {"truncated data keeps whole frames", wav(1, 2, 44100, 16, {1, 0, 2, 0, 3}), 2, {1, 2}},
    };
    for (const Row& r : rows) {
        std::string error;
        auto clip = AudioClip::decode(r.file, r.what, error);
        ASSERT_NE(clip, nullptr) << r.what << ": " << error;
        EXPECT_EQ(clip->channels(), r.channels) << r.what;
        EXPECT_EQ(clip->samples(), r.samples) << r.what;
    }
    std::string error;
    // 22050 · 4 bytes at 4 bytes per stereo frame are 22050 frames, one second at this rate.
    auto clip = AudioClip::decode(wav(1, 2, 22050, 16, std::vector<std::uint8_t>(22050 * 4)), "one second", error);
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
}

TEST(AudioClip, RefusesBadFilesWithAReason) {
    std::vector<std::uint8_t> noData = wav(1, 1, 44100, 16, {});
    // With no samples the file ends in the data chunk's header, a 4-byte tag and a 4-byte size.
    // Cutting those 8 bytes leaves a sound format with no data chunk at all.
    noData.resize(noData.size() - 8);
    // The label is also the name handed to decode(), so the loop can look for it in the error
    // message.
    struct Row {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } rows[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"riff without wave", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}},
        {"no data chunk", noData},
        {"compressed wave", wav(2, 1, 44100, 4, {0, 0})},
        {"zero channels", wav(1, 0, 44100, 16, {0, 0})},
        {"broken ogg", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0}},
    };
    for (const Row& r : rows) {
        std::string error;
        EXPECT_EQ(AudioClip::decode(r.bytes, r.what, error), nullptr) << r.what;
        EXPECT_NE(error.find(r.what), std::string::npos) << "the message names the file: " << error;
    }
    std::string error;
    // A file that cannot be opened ends the same way as one that cannot be decoded: null and a
    // message.
    EXPECT_EQ(AudioClip::loadFile("/nonexistent/x.wav", error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(AudioScene, SourcesAndListenersComeFromSceneFiles) {
    // Comes before the load, because the scene names its components by type.
    registerAudioTypes();
    eng::test::TempFolder temp;  // its own folder: test programs of several builds may run at once
    const std::filesystem::path dir = temp.path();
    std::filesystem::create_directories(dir / "sounds");
    std::filesystem::create_directories(dir / "scenes");
    {
        auto bytes = wav(1, 1, 8000, 16, std::vector<std::uint8_t>(8000 * 2));  // one second of silence
        // Binary mode matters: in text mode Windows would write an extra byte before each byte
        // equal to a newline and shift everything after it.
        std::ofstream(dir / "sounds/hum.wav", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                      static_cast<std::streamsize>(bytes.size()));
        std::ofstream(dir / "scenes/s.json") << R"({"objects": [
          {"name": "Camera", "components": [{"type": "AudioListener"}]},
          {"name": "Boat", "components": [{"type": "AudioSource", "fields": {
             "clip": {"asset": "sounds/hum.wav"}, "loop": true, "volume": 0.5, "spatialBlend": 1}}]},
          {"name": "Quiet", "components": [{"type": "AudioSource", "fields": {"playOnAwake": false,
             "clip": {"asset": "sounds/hum.wav"}}}]}
        ]})";
    }
    EngineConfig cfg;
    cfg.dataFolder = dir.string();
    Engine engine(cfg);
    ASSERT_TRUE(engine.loadSceneFileNow("scenes/s.json"));
    auto* boat = engine.find("Boat")->get<AudioSource>();
    ASSERT_NE(boat, nullptr);
    ASSERT_NE(boat->clip(), nullptr);
    // 16000 bytes of 16-bit mono are 8000 samples, one second at 8000 a second.
    EXPECT_FLOAT_EQ(boat->clip()->length(), 1.0f);
    EXPECT_TRUE(boat->isPlaying()) << "play on awake";
    EXPECT_TRUE(boat->placed());
    EXPECT_FALSE(engine.find("Quiet")->get<AudioSource>()->isPlaying());
    // Compares pointers, not contents: both sources name the same path and must share one clip
    // object.
    EXPECT_EQ(boat->clip(), engine.find("Quiet")->get<AudioSource>()->clip()) << "one clip, loaded once";
    // The test never installs an audio system itself, yet one must be there once the scene has
    // loaded.
    ASSERT_NE(engine.system<AudioSystem>(), nullptr);
    EXPECT_EQ(engine.system<AudioSystem>()->activeListener(), engine.find("Camera")->get<AudioListener>());

    // A scene naming a missing sound is refused with a message, like any bad reference.
    std::ofstream(dir / "scenes/bad.json") << R"({"objects": [{"name": "X", "components": [
        {"type": "AudioSource", "fields": {"clip": {"asset": "sounds/none.wav"}}}]}]})";
    LogCapture log;
    EXPECT_FALSE(engine.loadSceneFileNow("scenes/bad.json"));
}

}  // namespace
}  // namespace eng::test
