#include "Sounds.h"

#include <algorithm>
#include <cmath>

#include "Dsp.h"

// Section index
//   1. Instruments: accordion lead, plucked bass, chord stabs, drums
//   2. Music loop
//   3. Interface and game sounds: click, coin, horn, failure, fanfare
//   4. Water: splashes, ambiences above and below the surface
//   5. Machines: engine hum, fishing reel

namespace soundgen {

namespace {

long at(float seconds) { return static_cast<long>(std::lround(seconds * kRate)); }

// ---- 1. Instruments --------------------------------------------------------------------------

// Two reeds a little apart in pitch with a slow vibrato, softened by a low-pass.
void accordion(Track& t, float start, float len, float note, float amp) {
    const float f = midiToHz(note);
    Adsr env{0.025f, 0.08f, 0.8f, 0.09f};
    Biquad lp = Biquad::lowpass(std::min(f * 6, 5000.0f), 0.8f);
    const long n = at(env.length(len));
    const long s0 = at(start);
    for (long i = 0; i < n; ++i) {
        const float tt = static_cast<float>(i) / kRate;
        const float vib = 1 + 0.004f * std::sin(kTwoPi * 5.5f * tt);
        const float p1 = f * vib * tt, p2 = f * 1.006f * vib * tt;
        float v = 0.5f * saw(p1, f / kRate) + 0.4f * square(p2, f / kRate) + 0.3f * std::sin(kTwoPi * p1 * 2);
        t.add(s0 + i, lp.process(v) * env.at(tt, len) * amp);
    }
}

// A plucked bass: triangle and sine with a quick decay.
void bass(Track& t, float start, float len, float note, float amp) {
    const float f = midiToHz(note);
    const long n = at(len + 0.05f);
    const long s0 = at(start);
    for (long i = 0; i < n; ++i) {
        const float tt = static_cast<float>(i) / kRate;
        const float env = std::min(1.0f, tt / 0.004f) * std::exp(-tt * 4.0f) * (tt > len ? std::exp(-(tt - len) * 60) : 1);
        const float v = 0.7f * triangle(f * tt) + 0.5f * std::sin(kTwoPi * f * tt) + 0.15f * std::sin(kTwoPi * 2 * f * tt);
        t.add(s0 + i, v * env * amp);
    }
}

// The "pah" of oom-pah: a short triad.
void stab(Track& t, float start, const std::vector<float>& notes, float amp) {
    const float len = 0.16f;
    for (float note : notes) {
        const float f = midiToHz(note);
        Biquad lp = Biquad::lowpass(1800, 0.7f);
        const long n = at(len + 0.06f), s0 = at(start);
        for (long i = 0; i < n; ++i) {
            const float tt = static_cast<float>(i) / kRate;
            const float env = std::min(1.0f, tt / 0.005f) * std::exp(-tt * 9);
            t.add(s0 + i, lp.process(square(f * tt, f / kRate)) * env * amp);
        }
    }
}

void kick(Track& t, float start, float amp) {
    const long n = at(0.35f), s0 = at(start);
    float phase = 0;
    for (long i = 0; i < n; ++i) {
        const float tt = static_cast<float>(i) / kRate;
        const float f = 48 + 110 * std::exp(-tt * 28);
        phase += f / kRate;
        t.add(s0 + i, std::sin(kTwoPi * phase) * std::exp(-tt * 9) * amp);
    }
}

// Snare-like clap: band-passed noise with a short tone under it.
void snare(Track& t, float start, float amp, Rng& rng) {
    Biquad bp = Biquad::bandpass(1900, 0.9f);
    const long n = at(0.2f), s0 = at(start);
    for (long i = 0; i < n; ++i) {
        const float tt = static_cast<float>(i) / kRate;
        const float noise = bp.process(rng.bipolar()) * std::exp(-tt * 22);
        const float tone = std::sin(kTwoPi * 190 * tt) * std::exp(-tt * 35) * 0.4f;
        t.add(s0 + i, (noise * 1.6f + tone) * amp);
    }
}

// Shaker: high-passed noise ticks.
void shaker(Track& t, float start, float amp, Rng& rng) {
    Biquad hp = Biquad::highpass(6000, 0.7f);
    const long n = at(0.06f), s0 = at(start);
    for (long i = 0; i < n; ++i) {
        const float tt = static_cast<float>(i) / kRate;
        t.add(s0 + i, hp.process(rng.bipolar()) * std::exp(-tt * 60) * amp);
    }
}

// ---- 2. Music loop ---------------------------------------------------------------------------
// A jaunty tune in D over an oom-pah bass: 16 bars of 4 beats at 128 beats a minute, 30 seconds.
// Every part writes round the loop, so the tails of the last bar sound over the first.

std::vector<float> musicLoop() {
    const float beat = 60.0f / 128.0f;
    Track t(16 * 4 * beat, true);
    Rng rng(1803);
    struct Note {
        float beats;
        float midi;  // 0 = rest
    };
    const std::vector<std::vector<Note>> melody = {
        {{1, 69}, {.5f, 66}, {.5f, 69}, {1, 74}, {1, 69}},
        {{1, 71}, {.5f, 67}, {.5f, 71}, {1, 74}, {1, 71}},
        {{.5f, 69}, {.5f, 69}, {.5f, 66}, {.5f, 69}, {1.5f, 74}, {.5f, 73}},
        {{1, 76}, {1, 73}, {2, 69}},
        {{1, 69}, {.5f, 66}, {.5f, 69}, {1, 74}, {1, 69}},
        {{.5f, 71}, {.5f, 73}, {.5f, 74}, {.5f, 76}, {1, 74}, {1, 71}},
        {{1, 69}, {1, 73}, {.5f, 76}, {.5f, 74}, {.5f, 73}, {.5f, 71}},
        {{3, 74}, {1, 0}},
        {{1.5f, 74}, {.5f, 71}, {1, 67}, {1, 71}},
        {{1.5f, 69}, {.5f, 66}, {1, 62}, {1, 66}},
        {{.5f, 67}, {.5f, 69}, {.5f, 71}, {.5f, 73}, {1, 74}, {1, 71}},
        {{2, 69}, {1, 64}, {1, 61}},
        {{.5f, 66}, {.5f, 67}, {.5f, 69}, {.5f, 71}, {1, 69}, {1, 66}},
        {{.5f, 67}, {.5f, 69}, {.5f, 71}, {.5f, 74}, {1, 71}, {1, 67}},
        {{1, 64}, {1, 69}, {1, 73}, {1, 76}},
        {{2, 74}, {1, 69}, {1, 0}},
    };
    // Chord of each bar: D, G or A (root note of the bass, in the second octave).
    const std::vector<int> chords = {0, 1, 0, 2, 0, 1, 2, 0, 1, 0, 1, 2, 0, 1, 2, 0};
    const float roots[] = {38, 43, 45};
    const std::vector<std::vector<float>> triads = {{62, 66, 69}, {62, 67, 71}, {61, 64, 69}};

    for (size_t bar = 0; bar < melody.size(); ++bar) {
        const float barStart = static_cast<float>(bar) * 4 * beat;
        float b = 0;
        for (const Note& n : melody[bar]) {
            if (n.midi > 0) accordion(t, barStart + b * beat, n.beats * beat * 0.92f, n.midi, 0.32f);
            b += n.beats;
        }
        const int c = chords[bar];
        bass(t, barStart, beat * 0.9f, roots[c], 0.5f);
        bass(t, barStart + 2 * beat, beat * 0.9f, roots[c] + 7, 0.45f);
        stab(t, barStart + beat, triads[static_cast<size_t>(c)], 0.07f);
        stab(t, barStart + 3 * beat, triads[static_cast<size_t>(c)], 0.07f);
        kick(t, barStart, 0.55f);
        kick(t, barStart + 2 * beat, 0.45f);
        snare(t, barStart + beat, 0.3f, rng);
        snare(t, barStart + 3 * beat, 0.3f, rng);
        for (int e = 0; e < 8; ++e) shaker(t, barStart + static_cast<float>(e) * beat / 2, e % 2 ? 0.08f : 0.13f, rng);
    }
    normalise(t.s, 0.8f);
    return t.s;
}

// ---- 3. Interface and game sounds ------------------------------------------------------------

std::vector<float> click() {
    Track t(0.05f, false);
    Rng rng(7);
    for (long i = 0; i < t.size(); ++i) {
        const float tt = static_cast<float>(i) / kRate;
        const float tone = std::sin(kTwoPi * 1750 * tt) * std::exp(-tt * 160);
        const float tick = rng.bipolar() * std::exp(-tt * 900) * 0.5f;
        t.add(i, tone + tick);
    }
    normalise(t.s, 0.7f);
    return t.s;
}

std::vector<float> coin() {
    Track t(0.5f, false);
    const float notes[][2] = {{0.0f, 83}, {0.07f, 88}};  // B5 then E6
    for (auto& n : notes) {
        const float f = midiToHz(n[1]);
        const long s0 = at(n[0]);
        const float len = n[0] == 0 ? 0.07f : 0.4f;
        for (long i = 0; i < at(len); ++i) {
            const float tt = static_cast<float>(i) / kRate;
            const float env = std::exp(-tt * (n[0] == 0 ? 10 : 7));
            t.add(s0 + i, (0.6f * square(f * tt, f / kRate) + 0.4f * std::sin(kTwoPi * 2 * f * tt)) * env * 0.5f);
        }
    }
    normalise(t.s, 0.7f);
    return t.s;
}

// A ship's horn: two low reeds a major third apart, sagging a little as the air comes.
std::vector<float> horn() {
    Track t(1.9f, false);
    Adsr env{0.12f, 0.2f, 0.85f, 0.35f};
    Biquad lp = Biquad::lowpass(900, 0.9f);
    float p1 = 0, p2 = 0;
    for (long i = 0; i < t.size(); ++i) {
        const float tt = static_cast<float>(i) / kRate;
        const float sag = 1 - 0.03f * std::exp(-tt * 6);
        const float f1 = 110 * sag, f2 = 138.6f * sag;
        p1 += f1 / kRate;
        p2 += f2 / kRate;
        const float v = saw(p1, f1 / kRate) + 0.8f * saw(p2, f2 / kRate) + 0.3f * std::sin(kTwoPi * p1 * 0.5f);
        t.add(i, lp.process(v) * env.at(tt, 1.45f));
    }
    normalise(t.s, 0.85f);
    return t.s;
}

// "Wah wah wah waaah": four falling notes, the last one wobbling down.
std::vector<float> fail() {
    Track t(2.6f, false);
    const float notes[] = {67, 66, 65, 64};
    for (int k = 0; k < 4; ++k) {
        const float start = k * 0.42f;
        const float len = k == 3 ? 1.1f : 0.34f;
        Adsr env{0.03f, 0.1f, 0.8f, 0.15f};
        Biquad lp;
        float phase = 0;
        for (long i = 0; i < at(env.length(len)); ++i) {
            const float tt = static_cast<float>(i) / kRate;
            float f = midiToHz(notes[k] - 12);
            if (k == 3) f *= (1 - 0.04f * tt) * (1 + 0.02f * std::sin(kTwoPi * 6 * tt));
            phase += f / kRate;
            // A mute opening and closing over each note.
            lp.setLowpass(300 + 1500 * std::sin(kPi * std::min(1.0f, tt / (len + 0.1f))), 1.5f);
            t.add(at(start) + i, lp.process(saw(phase, f / kRate)) * env.at(tt, len) * 0.6f);
        }
    }
    normalise(t.s, 0.8f);
    return t.s;
}

// A brass fanfare: a rising arpeggio and a held chord that opens up as it swells.
std::vector<float> complete() {
    Track t(2.8f, false);
    struct N {
        float start, len, midi;
    };
    const N notes[] = {{0, 0.14f, 72}, {0.15f, 0.14f, 76}, {0.3f, 0.14f, 79}, {0.45f, 1.7f, 84},
                       {0.45f, 1.7f, 76}, {0.45f, 1.7f, 79}, {0.45f, 1.7f, 72}};
    for (const N& n : notes) {
        const float f = midiToHz(n.midi);
        Adsr env{0.02f, 0.15f, 0.75f, 0.4f};
        Biquad lp;
        for (long i = 0; i < at(env.length(n.len)); ++i) {
            const float tt = static_cast<float>(i) / kRate;
            lp.setLowpass(f * (2 + 5 * env.at(tt, n.len)), 0.9f);
            const float vib = 1 + 0.003f * std::sin(kTwoPi * 5 * tt) * std::min(1.0f, tt * 2);
            t.add(at(n.start) + i, lp.process(saw(f * vib * tt, f / kRate)) * env.at(tt, n.len) * 0.4f);
        }
    }
    normalise(t.s, 0.85f);
    return t.s;
}

// ---- 4. Water ----------------------------------------------------------------------------------

// A droplet: a short sine rising in pitch.
void droplet(Track& t, float start, float hz, float amp) {
    const long s0 = at(start);
    float phase = 0;
    for (long i = 0; i < at(0.05f); ++i) {
        const float tt = static_cast<float>(i) / kRate;
        const float f = hz * (1 + 12 * tt);
        phase += f / kRate;
        t.add(s0 + i, std::sin(kTwoPi * phase) * std::exp(-tt * 70) * amp);
    }
}

std::vector<float> splash(float seconds, float brightness, float thump, int drops, std::uint32_t seed) {
    Track t(seconds, false);
    Rng rng(seed);
    Biquad lp;
    const float body = seconds * 0.6f;
    for (long i = 0; i < t.size(); ++i) {
        const float tt = static_cast<float>(i) / kRate;
        lp.setLowpass(500 + brightness * std::exp(-tt * 5 / body), 0.7f);
        const float env = std::min(1.0f, tt / 0.008f) * std::exp(-tt * 3.5f / body);
        float v = lp.process(rng.bipolar()) * env;
        if (thump > 0) v += std::sin(kTwoPi * (55 + 40 * std::exp(-tt * 20)) * tt) * std::exp(-tt * 12) * thump;
        t.add(i, v);
    }
    for (int d = 0; d < drops; ++d) {
        // Drawn one by one: the order a call's arguments are evaluated in is the compiler's to
        // choose, and differs between architectures.
        const float when = 0.05f + rng.uniform() * seconds * 0.7f;
        const float hz = 500 + rng.uniform() * 900;
        const float amp = 0.15f + 0.2f * rng.uniform();
        droplet(t, when, hz, amp);
    }
    normalise(t.s, 0.85f);
    return t.s;
}
std::vector<float> splashSmall() { return splash(0.7f, 5000, 0, 6, 11); }
std::vector<float> splashBig() { return splash(1.6f, 3500, 0.9f, 16, 12); }
// The water's splash set, one picked at random for each splash: spray off a bow, a slap on a hull,
// a few drops, a crate landing, a fish breaking the surface.
std::vector<float> splash1() { return splash(0.45f, 6500, 0, 3, 21); }
std::vector<float> splash2() { return splash(0.6f, 3000, 0.35f, 4, 22); }
std::vector<float> splash3() { return splash(0.35f, 7000, 0, 8, 23); }
std::vector<float> splash4() { return splash(0.9f, 2500, 0.6f, 6, 24); }
std::vector<float> splash5() { return splash(0.55f, 4500, 0.15f, 10, 25); }

// A gull: "kee-ow" calls gliding down, with a rasp in the voice.
void gull(Track& t, float start, Rng& rng) {
    const int calls = 2 + static_cast<int>(rng.uniform() * 2);
    float s = start;
    for (int c = 0; c < calls; ++c) {
        const float len = 0.28f + 0.1f * rng.uniform();
        const float top = 1700 + 400 * rng.uniform();
        float phase = 0;
        for (long i = 0; i < at(len); ++i) {
            const float tt = static_cast<float>(i) / kRate;
            const float u = tt / len;
            const float f = top * (1 - 0.35f * u * u) * (u < 0.15f ? 0.8f + u * 1.33f : 1);
            phase += f / kRate;
            const float rasp = 1 + 0.35f * std::sin(kTwoPi * 45 * tt);
            const float v = std::sin(kTwoPi * phase) + 0.5f * std::sin(kTwoPi * 2 * phase) + 0.25f * std::sin(kTwoPi * 3 * phase);
            t.add(at(s) + i, v * rasp * std::sin(kPi * u) * 0.05f);
        }
        s += len + 0.08f + 0.1f * rng.uniform();
    }
}

// Waves washing in and out four times over 20 seconds, gulls now and then.
std::vector<float> ambienceAbove() {
    const float seconds = 20;
    Track t(seconds, true);
    Rng rng(2024);
    for (float& x : t.s) x = rng.bipolar();
    Biquad a = Biquad::lowpass(900, 0.6f), b = Biquad::lowpass(900, 0.6f);
    filterLoop(t.s, [&](float x) { return b.process(a.process(x)); });
    for (long i = 0; i < t.size(); ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(t.size());
        // Whole numbers of swells per loop, so the loop joins.
        const float swell = 0.35f + 0.65f * std::pow(0.5f + 0.5f * std::sin(kTwoPi * 4 * u), 2.0f);
        const float drift = 0.85f + 0.15f * std::sin(kTwoPi * u + 1);
        t.s[static_cast<size_t>(i)] *= swell * drift;
    }
    normalise(t.s, 0.5f);
    for (float when : {1.5f, 7.2f, 12.8f, 17.6f}) gull(t, when, rng);
    normalise(t.s, 0.7f);
    return t.s;
}

// Deep rumble with bubbles rising now and then.
std::vector<float> ambienceUnder() {
    const float seconds = 20;
    Track t(seconds, true);
    Rng rng(4048);
    for (float& x : t.s) x = rng.bipolar();
    Biquad a = Biquad::lowpass(260, 0.7f), b = Biquad::lowpass(260, 0.7f);
    filterLoop(t.s, [&](float x) { return b.process(a.process(x)); });
    for (long i = 0; i < t.size(); ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(t.size());
        t.s[static_cast<size_t>(i)] *= 0.7f + 0.3f * std::sin(kTwoPi * 3 * u);
    }
    normalise(t.s, 0.55f);
    for (int k = 0; k < 60; ++k) {
        const float when = rng.uniform() * seconds;
        const float hz = 250 + rng.uniform() * 500;
        droplet(t, when, hz, 0.05f + 0.1f * rng.uniform());
    }
    normalise(t.s, 0.7f);
    return t.s;
}

// ---- 5. Machines -------------------------------------------------------------------------------

// An outboard motor at idle: firing pulses at 30 a second through a muffler, in a 2-second loop
// (every rate here fits a whole number of times into it).
std::vector<float> engineLoop() {
    const float seconds = 2;
    Track t(seconds, true);
    Rng rng(99);
    for (long i = 0; i < t.size(); ++i) {
        const float tt = static_cast<float>(i) / kRate;
        const float firing = std::pow(0.5f + 0.5f * std::sin(kTwoPi * 30 * tt), 6.0f);
        const float body = saw(55 * tt, 55.0f / kRate) * 0.5f + std::sin(kTwoPi * 110 * tt) * 0.3f;
        const float wobble = 1 + 0.12f * std::sin(kTwoPi * 4 * tt);
        t.s[static_cast<size_t>(i)] = (firing * 1.2f + body + rng.bipolar() * 0.15f * firing) * wobble;
    }
    Biquad a = Biquad::lowpass(420, 0.9f), b = Biquad::lowpass(900, 0.7f);
    filterLoop(t.s, [&](float x) { return b.process(a.process(x)); });
    normalise(t.s, 0.7f);
    return t.s;
}

// A reel's ratchet: 25 clicks a second, each a noise tick with a small metallic ring.
std::vector<float> reel() {
    Track t(1.0f, true);
    Rng rng(5);
    for (int c = 0; c < 25; ++c) {
        const long s0 = at(static_cast<float>(c) / 25);
        const float amp = 0.7f + 0.3f * rng.uniform();
        Biquad hp = Biquad::highpass(2500, 0.7f);
        for (long i = 0; i < at(0.02f); ++i) {
            const float tt = static_cast<float>(i) / kRate;
            const float tick = hp.process(rng.bipolar()) * std::exp(-tt * 700);
            const float ring = std::sin(kTwoPi * 3100 * tt) * std::exp(-tt * 300) * 0.5f;
            t.add(s0 + i, (tick + ring) * amp);
        }
    }
    normalise(t.s, 0.6f);
    return t.s;
}

}  // namespace

const std::vector<Sound>& allSounds() {
    static const std::vector<Sound> sounds = {
        {"music_loop", musicLoop, true},
        {"click", click},
        {"horn", horn},
        {"fail", fail},
        {"complete", complete},
        {"splash_small", splashSmall},
        {"splash_big", splashBig},
        {"splash_1", splash1},
        {"splash_2", splash2},
        {"splash_3", splash3},
        {"splash_4", splash4},
        {"splash_5", splash5},
        {"engine_loop", engineLoop, true},
        {"ambience_above", ambienceAbove, true},
        {"ambience_under", ambienceUnder, true},
        {"coin", coin},
        {"reel", reel},
    };
    return sounds;
}

}  // namespace soundgen
