// Loading the menu music: the shipped Ogg Vorbis file decoded, against the same sound as the
// 16-bit WAVE file it used to ship as, both read from disk into a clip.
//
//   BM_LoadMusicWave   baseline: the WAVE (written beside the benchmark from the decoded sound)
//   BM_LoadMusicOgg    the shipped music_loop.ogg

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.h"

namespace {

const std::string kOgg = SEA_BINARY_DIR "/assets/sounds/music_loop.ogg";

// The decoded music as a WAVE file, made once.
std::string wavePath() {
    static const std::string path = [] {
        const std::string p = (std::filesystem::temp_directory_path() / "clip_bench_music_loop.wav").string();
        std::string error;
        auto clip = eng::AudioClip::loadFile(kOgg, error);
        if (!clip) return std::string();
        const auto bytes = static_cast<std::uint32_t>(clip->samples().size() * 2);
        std::string out = "RIFF";
        auto u32 = [&out](std::uint32_t v) { for (int s = 0; s < 32; s += 8) out.push_back(static_cast<char>((v >> s) & 0xff)); };
        auto u16 = [&out](std::uint16_t v) { out.push_back(static_cast<char>(v & 0xff)); out.push_back(static_cast<char>(v >> 8)); };
        u32(36 + bytes);
        out += "WAVEfmt ";
        u32(16);
        u16(1);
        u16(static_cast<std::uint16_t>(clip->channels()));
        u32(static_cast<std::uint32_t>(clip->sampleRate()));
        u32(static_cast<std::uint32_t>(clip->sampleRate() * clip->channels() * 2));
        u16(static_cast<std::uint16_t>(clip->channels() * 2));
        u16(16);
        out += "data";
        u32(bytes);
        out.append(reinterpret_cast<const char*>(clip->samples().data()), bytes);
        std::FILE* f = std::fopen(p.c_str(), "wb");
        if (!f) return std::string();
        const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
        std::fclose(f);
        return ok ? p : std::string();
    }();
    return path;
}

void load(benchmark::State& state, const std::string& path) {
    if (path.empty()) {
        state.SkipWithError("the music file is missing");
        return;
    }
    size_t frames = 0;
    for (auto _ : state) {
        std::string error;
        auto clip = eng::AudioClip::loadFile(path, error);
        if (!clip) {
            state.SkipWithError(error.c_str());
            return;
        }
        frames = clip->frameCount();
        benchmark::DoNotOptimize(clip);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    state.counters["frames"] = static_cast<double>(frames);
}

void BM_LoadMusicWave(benchmark::State& state) { load(state, wavePath()); }
BENCHMARK(BM_LoadMusicWave)->Unit(benchmark::kMillisecond);

void BM_LoadMusicOgg(benchmark::State& state) { load(state, kOgg); }
BENCHMARK(BM_LoadMusicOgg)->Unit(benchmark::kMillisecond);

}  // namespace
