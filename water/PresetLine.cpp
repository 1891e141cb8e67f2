/*
 * Converts between the text of a preset line and typed values, with two ordered tables deciding
 * what each block means. The position of a table entry is also its block number in the text, so
 * reading and writing both derive the column from the index. Reading goes from parse through
 * colourAt and numberAt down to parseFixed, with parsedCached keeping recent results in front of
 * it. Writing goes from build through the two format functions to scaled, whose clamp keeps each
 * value at its width. Surfaces are not touched here; callers reach them through the member
 * pointers in the tables.
 */
#include "water/PresetLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "water/UndaliaObject.h"

namespace water {

namespace {

using W = UndaliaObject;
using K = PresetLine::NumberKind;

// Loaded, and blended by a preset transition.
constexpr PresetLine::NumberBlock plain(float W::*f, const char* key) { return {K::Plain, f, key, true, true}; }
// Loaded, but a transition leaves it as it is.
constexpr PresetLine::NumberBlock held(float W::*f, const char* key) { return {K::Plain, f, key, true, false}; }
// The null field and key oblige code that walks the table to test the kind, the key or the flags
// before using either pointer.
constexpr PresetLine::NumberBlock reserved() { return {K::Reserved, nullptr, nullptr, false, false}; }

// A fixed-width decimal: digits, one point, digits, nothing else (no sign, no blanks).
bool parseFixed(std::string_view s, float& out) {
    // At least one digit is needed on both sides of the point, so ".500" and "500." are refused.
    const size_t dot = s.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == s.size()) return false;
    // This test comes before from_chars, which would also take a minus sign or an exponent. A
    // second point fails here too, since only the first is exempt.
    for (size_t i = 0; i < s.size(); ++i)
        if (i != dot && (s[i] < '0' || s[i] > '9')) return false;
    float v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    // Reached only on full success, so a failed parse leaves the caller's value unchanged.
    out = v;
    return true;
}

// Rounds to `scale` steps (100 or 1000) in double, so 0.5 and 0.25 land on their exact digits.
// Clamped before rounding: a huge value or an infinity is the largest the columns hold, and only
// a NaN, which has no side, is written as 0.
long scaled(float v, double scale, long maxSteps) {
    // A NaN compares false with both bounds, so the clamp would not catch it and lround would have
    // no usable result.
    if (std::isnan(v)) return 0;
    const double steps = std::clamp(static_cast<double>(v) * scale, 0.0, static_cast<double>(maxSteps));
    // Rounding matters for decimals that a float holds slightly low: 0.29f times 100 is just under
    // 29, and a plain cast would write 0.28.
    return std::lround(steps);
}

}  // namespace

// The order is the file format: entry i is read at column 21 + 21 * i, so moving an entry would
// give the colours of existing lines to other fields. Key and property are kept apart because they
// can differ, as in _UnderwaterColor against _UnderColor.
const std::array<PresetLine::ColourBlock, PresetLine::kColourCount>& PresetLine::colourBlocks() {
    static const std::array<ColourBlock, kColourCount> t = {{
        {&W::depthColor, "_DepthColor", "_DepthColor", true, true},
        {&W::colorSurfHigh, "_HighColor", "_HighColor", true, true},
        {&W::colorSurfLow, "_LowColor", "_LowColor", true, true},
        {&W::depthColorR, "_DepthColorR", "_DepthColorR", true, true},
        {&W::depthColorG, "_DepthColorG", "_DepthColorG", true, true},
        {&W::depthColorB, "_DepthColorB", "_DepthColorB", true, true},
        {&W::specColorH, "_SpecColorH", "_SpecColorH", true, true},
        {&W::specColorL, "_SpecColorL", "_SpecColorL", true, true},
        {&W::colorDynReflect, "_DynReflColor", "_DynReflColor", true, true},
        {&W::foamColor, "_FoamColor", "_FoamColor", false, true},
        {&W::edgeColor, "_EdgeColor", "_EdgeColor", false, true},
        {&W::underwaterColor, "_UnderwaterColor", "_UnderColor", false, true},
        {&W::tideColor, "_TideColor", "_TideColor", false, true},
        {&W::castshadowColor, "_CastShadowColor", "_castshadowColor", false, false},
    }};
    return t;
}

// Reserved entries hold their place so that later ones keep their column; entry 51, for example,
// starts at 315 + 8 * 51 = 723. Debris, type and flow entries have no field pointer and must be
// converted by kind. Their blend flag is false, which keeps a transition from following the null
// pointer.
const std::array<PresetLine::NumberBlock, PresetLine::kNumberCount>& PresetLine::numberBlocks() {
    static const std::array<NumberBlock, kNumberCount> t = {{
        {K::Plain, &W::overallScale, "_MasterScale", false, false},  // 0
        plain(&W::lightAbsorb, "_LightAbsorb"),
        plain(&W::lightRefract, "_LightRefract"),
        plain(&W::refractShift, "_RefractShift"),
        reserved(),  // 4
        plain(&W::blurSpread, "_BlurSpread"),
        plain(&W::surfaceSmooth, "_SurfaceSmooth"),
        plain(&W::reflectDist, "_ReflectDist"),
        plain(&W::reflectSpread, "_ReflectSpread"),
        plain(&W::reflectionOffset, "_ReflectionOffset"),
        plain(&W::edgeBlend, "_EdgeBlend"),  // 10
        plain(&W::normalShore, "_NormalShore"),
        plain(&W::specScatterAmt, "_SpecScatterAmt"),
        plain(&W::specScatterWidth, "_SpecScatterWidth"),
        plain(&W::hFoamHeight, "_HFoamHeight"),
        plain(&W::hFoamAmt, "_HFoamAmt"),
        plain(&W::hFoamSpread, "_HFoamSpread"),
        plain(&W::foamAmt, "_FoamAmt"),
        plain(&W::foamScale, "_FoamScale"),
        plain(&W::edgeSpread, "_EdgeSpread"),
        plain(&W::detailHeight, "_DetailHeight"),  // 20
        held(&W::detailScale, "_DetailScale"),
        plain(&W::UpdateSpeed, "_UpdateSpeed"),
        plain(&W::rippleSensitivity, "_RippleSensitivity"),
        plain(&W::splashSensitivity, "_SplashSensitivity"),
        plain(&W::reflectDistUnderAmt, "_ReflectDistUnderAmt"),
        plain(&W::underRefractionAmount, "_UnderRefractionAmount"),
        plain(&W::underBlurAmount, "_UnderBlurAmount"),
        plain(&W::etherealShift, "_EtherealShift"),
        plain(&W::underwaterFogDist, "_UnderwaterFogDist"),
        plain(&W::underwaterFogSpread, "_UnderwaterFogSpread"),  // 30
        plain(&W::waveHeight, "_WaveHeight"),
        plain(&W::waveShoreHeight, "_WaveShoreHeight"),
        held(&W::waveScale, "_WaveScale"),
        plain(&W::waveShoreScale, "_WaveShoreScale"),
        plain(&W::shoreSpeed, "_ShoreSpeed"),
        {K::Debris, nullptr, "_EnableUnderDebris", true, false},
        plain(&W::tideAmount, "_TideAmount"),
        plain(&W::tideSpread, "_TideSpread"),
        held(&W::underRefractionScale, "_UnderRefractionScale"),
        plain(&W::underRefractionSpeed, "_UnderRefractionSpeed"),  // 40
        {K::TypeIndex, nullptr, "_TypeIndex", false, false},
        plain(&W::waveBreakAmt, "_WaveBreakAmt"),
        plain(&W::shallowFoamAmt, "_ShallowFoamAmt"),
        plain(&W::overallBright, "_OverallBright"),
        plain(&W::overallTransparency, "_OverallTransparency"),
        {K::FlowTurns, nullptr, "_Flow_dir_degrees", true, false},
        held(&W::flowSpeed, "_FlowSpeed"),
        held(&W::foamSpeed, "_FoamSpeed"),
        plain(&W::shadowAmount, "_ShadowAmount"),
        reserved(),  // 50
        held(&W::castshadowStrength, "_CastShadowStrength"),
        held(&W::castshadowFade, "_CastShadowFade"),
        plain(&W::foamMoveSpeed, "_FoamMoveSpeed"),
        reserved(), reserved(), reserved(), reserved(), reserved(), reserved(), reserved(),  // 54..60
    }};
    return t;
}

int PresetLine::colourIndex(std::string_view key) {
    const auto& t = colourBlocks();
    for (int i = 0; i < kColourCount; ++i)
        if (key == t[static_cast<size_t>(i)].key) return i;
    return -1;
}

// Reserved entries have a null key, which is tested first because comparing a string_view with a
// null pointer would read through it.
int PresetLine::numberIndex(std::string_view key) {
    const auto& t = numberBlocks();
    for (int i = 0; i < kNumberCount; ++i)
        if (t[static_cast<size_t>(i)].key && key == t[static_cast<size_t>(i)].key) return i;
    return -1;
}

// The size test covers just this block, so a line cut off later still yields its earlier colours.
// Brackets and commas are stepped over by position without being checked.
bool PresetLine::colourAt(std::string_view line, int block, eng::Colour& out) {
    if (block < 0 || block >= kColourCount) return false;
    const size_t at = static_cast<size_t>(kColourStart + block * kColourWidth);
    if (line.size() < at + kColourWidth) return false;
    float c[4];
    // Components start 5 columns apart, four characters plus a separator. Block 2 starts at column
    // 63, so its green is cut from columns 69 to 72.
    for (size_t i = 0; i < 4; ++i)
        if (!parseFixed(line.substr(at + 1 + 5 * i, 4), c[i])) return false;
    // Assigned after all four components parse, so out is not left half filled.
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// Block 10 starts at column 315 + 80 = 395, and its six characters are columns 396 to 401. On
// failure out keeps its value.
bool PresetLine::numberAt(std::string_view line, int block, float& out) {
    if (block < 0 || block >= kNumberCount) return false;
    const size_t at = static_cast<size_t>(kNumberStart + block * kNumberWidth);
    if (line.size() < at + kNumberWidth) return false;
    return parseFixed(line.substr(at + 1, 6), out);
}

// The first test that fails gives the reason, so a lone carriage return is reported as that and
// not as a short line. Text beyond column 802 is accepted and, apart from the carriage return
// test, ignored. Keep these conditions equal to those in parse, or a line kept on reading could
// fail when applied.
const char* PresetLine::problem(std::string_view line) {
    if (line.find('\r') != std::string_view::npos) return "has a carriage return";
    if (line.size() < static_cast<size_t>(kLength)) return line.empty() ? "is empty" : "is too short";
    Values v;
    for (int i = 0; i < kColourCount; ++i)
        if (!colourAt(line, i, v.colours[static_cast<size_t>(i)])) return "has a colour that does not parse";
    const auto& t = numberBlocks();
    for (int i = 0; i < kNumberCount; ++i)
        if (t[static_cast<size_t>(i)].kind != NumberKind::Reserved && !numberAt(line, i, v.numbers[static_cast<size_t>(i)]))
            return "has a number that does not parse";
    return nullptr;
}

// Stops at the first bad column with out partly overwritten, so its contents mean nothing after
// false.
bool PresetLine::parse(std::string_view line, Values& out) {
    if (line.size() < static_cast<size_t>(kLength) || line.find('\r') != std::string_view::npos) return false;
    for (int i = 0; i < kColourCount; ++i)
        if (!colourAt(line, i, out.colours[static_cast<size_t>(i)])) return false;
    const auto& t = numberBlocks();
    for (int i = 0; i < kNumberCount; ++i) {
        float& n = out.numbers[static_cast<size_t>(i)];
        // Clears what an earlier line left, since out may be a reused cache entry and reserved
        // blocks are not read.
        n = 0;
        if (t[static_cast<size_t>(i)].kind != NumberKind::Reserved && !numberAt(line, i, n)) return false;
    }
    return true;
}

const PresetLine::Values* PresetLine::parsedCached(std::string_view line) {
    // A handful of entries covers a blend (two lines) plus a lookup or two between its steps.
    struct Entry {
        // Empty text marks a slot not yet filled; the lookup skips such slots.
        std::string text;
        Values values;
        bool ok = false;
    };
    static std::array<Entry, 4> cache;
    static size_t next = 0;
    // The whole text is compared, so an edited preset line misses the cache and is parsed afresh
    // without any invalidation. A remembered failure answers null without parsing again.
    for (Entry& e : cache)
        if (!e.text.empty() && e.text == line) return e.ok ? &e.values : nullptr;
    // Slots are replaced in turn, whether or not they were hit lately. The overwrite happens in
    // place, so a pointer handed out earlier may now show another line's values.
    Entry& e = cache[next];
    next = (next + 1) % cache.size();
    e.text.assign(line);
    e.ok = parse(line, e.values);
    if (e.text.empty()) e.ok = false;
    return e.ok ? &e.values : nullptr;
}

std::string PresetLine::displayName(std::string_view line) {
    std::string_view n = line.substr(0, std::min<size_t>(line.size(), kNameLength));
    const size_t b = n.find_first_not_of(" \t\r\n");
    // A blank name ends here; going on would call substr with a start past the end, which throws.
    if (b == std::string_view::npos) return {};
    const size_t e = n.find_last_not_of(" \t\r\n");
    return std::string(n.substr(b, e - b + 1));
}

// The length must be exact because every later column is counted from the end of the name.
std::string PresetLine::normaliseName(std::string_view name) {
    std::string n(name.substr(0, std::min<size_t>(name.size(), kNameLength)));
    n.resize(kNameLength, ' ');
    return n;
}

// 1.25 becomes 125 steps and is written as 1, point, 2, 5. The limit of 999 keeps n / 100 to one
// digit. No terminator is written.
void PresetLine::formatComponent(float v, char out[4]) {
    const long n = scaled(v, 100.0, 999);
    out[0] = static_cast<char>('0' + n / 100);
    out[1] = '.';
    out[2] = static_cast<char>('0' + (n / 10) % 10);
    out[3] = static_cast<char>('0' + n % 10);
}

// 12.345 becomes 12345 steps, and the divisions peel off 1, 2, 3, 4 and 5 around the point.
void PresetLine::formatNumber(float v, char out[6]) {
    const long n = scaled(v, 1000.0, 99999);
    out[0] = static_cast<char>('0' + n / 10000);
    out[1] = static_cast<char>('0' + (n / 1000) % 10);
    out[2] = '.';
    out[3] = static_cast<char>('0' + (n / 100) % 10);
    out[4] = static_cast<char>('0' + (n / 10) % 10);
    out[5] = static_cast<char>('0' + n % 10);
}

// The parts add up to 20 + 1 + 14 * 21 + 61 * 8 = 803 characters. Values must already be in stored
// form, as nothing is converted here: a flow direction of 90 degrees has to arrive as 0.25.
std::string PresetLine::build(std::string_view name20, const Values& values) {
    std::string line = normaliseName(name20);
    line.reserve(kLength);
    line += ' ';
    for (const eng::Colour& c : values.colours) {
        char buf[kColourWidth];
        buf[0] = '(';
        const float comps[4] = {c.r, c.g, c.b, c.a};
        for (int i = 0; i < 4; ++i) {
            formatComponent(comps[i], buf + 1 + 5 * i);
            // Commas land at 5, 10 and 15 and the closing bracket at 20, the last place in the
            // block.
            buf[5 + 5 * i] = i < 3 ? ',' : ')';
        }
        line.append(buf, kColourWidth);
    }
    const auto& t = numberBlocks();
    for (int i = 0; i < kNumberCount; ++i) {
        char buf[kNumberWidth];
        buf[0] = '(';
        formatNumber(t[static_cast<size_t>(i)].kind == NumberKind::Reserved ? 0.0f : values.numbers[static_cast<size_t>(i)], buf + 1);
        buf[7] = ')';
        line.append(buf, kNumberWidth);
    }
    return line;
}

}  // namespace water
