/*
 * Decides whether a block of bytes can be handed to the rasteriser as a TrueType font, and loads
 * such fonts from disk. Font::check goes through the table directory, the header tables, the glyph
 * outlines, the nesting of composite glyphs and last the character maps; the order matters, since
 * later steps rely on counts and sizes that earlier ones have tested. The first failure ends the
 * check with a phrase in why, worded to follow the font's name. fromFile turns that phrase into an
 * error and returns null, while the constructor runs the same check and keeps the phrase in
 * problem_.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <map>

#include "engine/core/WholeFile.h"

namespace eng {

namespace {

// Big-endian reads that stay inside the bytes they were given: past the end reads as absent.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t size() const { return size_; }
    // Compares n with the bytes left instead of adding at and n, so a huge offset from the file
    // cannot wrap round and pass. With 10 bytes, has(8, 4) asks whether 4 <= 2 and is false.
    bool has(std::size_t at, std::size_t n) const { return at <= size_ && n <= size_ - at; }
    // An absent value reads as 0, the same as a stored 0, so callers test has() or a size first
    // wherever the two must be told apart.
    std::uint16_t u16(std::size_t at) const {
        return has(at, 2) ? static_cast<std::uint16_t>(data_[at] << 8 | data_[at + 1]) : 0;
    }
    std::int16_t i16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
    std::uint32_t u32(std::size_t at) const {
        return has(at, 4) ? static_cast<std::uint32_t>(data_[at]) << 24 | static_cast<std::uint32_t>(data_[at + 1]) << 16 |
                                static_cast<std::uint32_t>(data_[at + 2]) << 8 | data_[at + 3]
                          : 0;
    }
    // A range that does not fit gives an empty view, from which all reads return 0.
    Bytes part(std::size_t at, std::size_t n) const { return has(at, n) ? Bytes(data_ + at, n) : Bytes(data_, 0); }
    std::uint8_t u8(std::size_t at) const { return has(at, 1) ? data_[at] : 0; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// The default found = false matters: looking up a missing tag with the map's operator[] creates
// such an entry, which is how a missing table is noticed.
struct Table {
    std::size_t offset = 0, length = 0;
    bool found = false;
};

// A cmap subtable of a form the rasteriser reads, whole within the cmap table.
bool cmapSubtableSound(const Bytes& cmap, std::size_t at, std::string& why) {
    const std::uint16_t format = cmap.u16(at);
    auto fail = [&](const char* what) {
        why = std::string("its character map (format ") + std::to_string(format) + ") " + what;
        return false;
    };
    switch (format) {
        case 0:
            // A 6-byte header and 256 one-byte glyph ids make 262. fail() always returns false, so
            // the || both sets why and gives the result.
            return cmap.has(at, 262) || fail("is cut short");
        case 4: {
            const std::size_t length = cmap.u16(at + 2);
            if (length < 16 || !cmap.has(at, length)) return fail("is cut short");
            const std::size_t segX2 = cmap.u16(at + 6);
            // segX2 is twice the segment count. The fixed fields take 16 bytes and four arrays
            // take segX2 bytes each, so 3 segments (segX2 = 6) need a length of at least 40.
            if (segX2 == 0 || segX2 % 2 != 0 || 16 + 4 * segX2 > length) return fail("has a bad segment count");
            // The rasteriser's binary search trusts the table's own search fields.
            std::size_t searchRange = 2, selector = 0;
            while (searchRange * 2 <= segX2) searchRange *= 2, ++selector;
            // searchRange is the largest power of two not above segX2, and selector counts its
            // doublings from 2. For segX2 = 6 the table must hold 4, 1 and 2.
            if (cmap.u16(at + 8) != searchRange || cmap.u16(at + 10) != selector ||
                cmap.u16(at + 12) != segX2 - searchRange)
                return fail("has bad search fields");
            // The four arrays lie one after another; the extra 2 skips a padding field between the
            // end codes and the start codes.
            const std::size_t ends = at + 14, starts = ends + segX2 + 2, deltas = starts + segX2, ranges = deltas + segX2;
            for (std::size_t s = 0; s < segX2; s += 2) {
                const std::uint16_t end = cmap.u16(ends + s), start = cmap.u16(starts + s), range = cmap.u16(ranges + s);
                if (start > end) return fail("has a segment that ends before it starts");
                // A zero range means the glyph id comes from the delta alone, so there is no glyph
                // array to bounds-check.
                if (range == 0) continue;
                // Glyph ids are read range bytes past the range's own slot, one per character.
                const std::size_t first = ranges + s + range;
                // Each character takes a two-byte id: a segment from 65 to 90 needs 2 * 26 = 52
                // bytes from first on.
                if (range % 2 != 0 || !cmap.has(first, 2 * (static_cast<std::size_t>(end - start) + 1)))
                    return fail("points outside itself");
            }
            return true;
        }
        case 6: {
            const std::size_t count = cmap.u16(at + 8);
            return cmap.has(at, 10 + 2 * count) || fail("is cut short");
        }
        case 12:
        case 13: {
            const std::uint64_t groups = cmap.u32(at + 12);
            // The group count is a 32-bit number from the file. Limiting it by the table size
            // before multiplying by 12 keeps the product from overflowing where size_t is 32 bits.
            return (cmap.has(at, 16) && groups <= cmap.size() / 12 && cmap.has(at + 16, static_cast<std::size_t>(groups) * 12)) ||
                   fail("is cut short");
        }
        default:
            return true;  // not read: characters it maps are simply absent
    }
}

// One glyph's outline, whole within its slot; composite glyphs name only existing glyphs.
bool glyphSound(const Bytes& g, std::uint16_t numGlyphs, std::vector<std::uint16_t>& parts, std::string& why) {
    parts.clear();
    if (g.size() == 0) return true;  // an empty glyph (a space)
    if (g.size() < 10) return (why = "a glyph is cut short", false);
    // The sign chooses the form: positive is a simple outline with that many contours, zero has
    // nothing more to read, negative is a composite.
    const std::int16_t contours = g.i16(0);
    if (contours > 0) {
        const std::size_t ends = 10, n = static_cast<std::size_t>(contours);
        if (!g.has(ends, 2 * n + 2)) return (why = "a glyph is cut short", false);
        std::size_t points = 0;
        for (std::size_t c = 0; c < n; ++c) {
            // The file stores the index of each contour's last point, so adding 1 gives the
            // running point count: ends 3 and 7 mean 4, then 8 points. The last one sizes the flag
            // loop below.
            const std::size_t end = g.u16(ends + 2 * c) + 1u;
            if (end <= points && c > 0) return (why = "a glyph's contours run backwards", false);
            points = end;
        }
        const std::size_t instructions = g.u16(ends + 2 * n);
        // The instruction length is not tested here. If it runs past the glyph, the first has() in
        // the loop fails, and there is at least one point to make that loop run.
        std::size_t at = ends + 2 * n + 2 + instructions;
        std::size_t xBytes = 0, yBytes = 0;
        for (std::size_t p = 0; p < points;) {
            if (!g.has(at, 1)) return (why = "a glyph's points are cut short", false);
            const std::uint8_t flags = g.u8(at++);
            std::size_t repeat = 1;
            // Bit 8 says the next byte holds how many further points share these flags.
            if (flags & 8) {
                if (!g.has(at, 1)) return (why = "a glyph's points are cut short", false);
                repeat += g.u8(at++);
            }
            // A run may claim more points than remain; only the remaining ones have coordinates to
            // count.
            repeat = std::min(repeat, points - p);
            // Bit 2 means a one-byte x; otherwise bit 16 means x is unchanged and takes no bytes;
            // otherwise it takes two. Bits 4 and 32 do the same for y. Four points with flags 2
            // need 4 bytes of x and 8 of y.
            xBytes += repeat * ((flags & 2) ? 1 : (flags & 16) ? 0 : 2);
            yBytes += repeat * ((flags & 4) ? 1 : (flags & 32) ? 0 : 2);
            p += repeat;
        }
        if (!g.has(at, xBytes + yBytes)) return (why = "a glyph's coordinates are cut short", false);
        return true;
    }
    if (contours == 0) return true;
    // Composite: components until one says none follow.
    std::size_t at = 10;
    for (;;) {
        if (!g.has(at, 4)) return (why = "a composite glyph is cut short", false);
        const std::uint16_t flags = g.u16(at), part = g.u16(at + 2);
        if (part >= numGlyphs) return (why = "a composite glyph names a glyph the font lacks", false);
        parts.push_back(part);
        // Skips the two placement arguments, 16-bit each when bit 1 is set and one byte each
        // otherwise. The tests after it skip an optional scale: one value, two, or a 2x2 matrix,
        // at two bytes per value.
        at += 4 + ((flags & 1) ? 4 : 2);
        if (flags & 8) at += 2;
        else if (flags & 64) at += 4;
        else if (flags & 128) at += 8;
        if (!g.has(0, at)) return (why = "a composite glyph is cut short", false);
        // Bit 32 announces another component. Each round moves at by 6 bytes or more inside a
        // finite glyph, so the loop ends even if the bit is always set.
        if (!(flags & 32)) return true;
    }
}

}  // namespace

bool Font::check(const std::vector<std::uint8_t>& data, std::string& why) {
    const Bytes f(data.data(), data.size());
    const std::uint32_t version = f.u32(0);
    // Data shorter than 4 bytes reads as version 0 and is turned away by the next test.
    if (version == 0x4F54544F)  // "OTTO"
        return (why = "holds PostScript outlines, which the game does not draw", false);
    if (version != 0x00010000 && version != 0x74727565)  // 1.0, "true"
        return (why = "is not a TrueType font", false);
    const std::size_t numTables = f.u16(4);
    // The directory is a 12-byte header and one 16-byte record per table. This test also covers
    // the tag bytes copied straight from data in the loop below.
    if (numTables == 0 || !f.has(12, 16 * numTables)) return (why = "has a cut short table directory", false);
    std::map<std::string, Table> tables;
    for (std::size_t i = 0; i < numTables; ++i) {
        const std::size_t rec = 12 + 16 * i;
        const std::string tag(reinterpret_cast<const char*>(data.data() + rec), 4);
        const std::size_t offset = f.u32(rec + 8), length = f.u32(rec + 12);
        if (!f.has(offset, length)) return (why = "has a table '" + tag + "' beyond the end of the file", false);
        tables[tag] = {offset, length, true};
    }
    for (const char* tag : {"cmap", "head", "hhea", "hmtx", "maxp", "loca", "glyf"})
        if (!tables[tag].found) return (why = std::string("lacks its '") + tag + "' table", false);
    auto table = [&](const char* tag) { return f.part(tables[tag].offset, tables[tag].length); };
    const Bytes head = table("head"), hhea = table("hhea"), maxp = table("maxp"), hmtx = table("hmtx"),
                loca = table("loca"), glyf = table("glyf"), cmap = table("cmap");
    // These minimum sizes cover the header fields read next, at offsets 50, 34 and 4.
    if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6) return (why = "has a cut short header table", false);
    const std::uint16_t numGlyphs = maxp.u16(4), hMetrics = hhea.u16(34), locFormat = head.u16(50);
    if (numGlyphs == 0) return (why = "has no glyphs", false);
    // The first hMetrics glyphs have a 4-byte advance and bearing, the others only a 2-byte
    // bearing. 100 glyphs with 40 metrics need 160 + 120 = 280 bytes.
    if (hMetrics == 0 || hMetrics > numGlyphs ||
        !hmtx.has(0, 4u * hMetrics + 2u * (static_cast<std::size_t>(numGlyphs) - hMetrics)))
        return (why = "has cut short glyph metrics", false);
    if (locFormat > 1) return (why = "has an unknown glyph location format", false);
    const std::size_t entry = locFormat == 0 ? 2 : 4;
    // One entry more than there are glyphs, because a glyph ends where the next one starts.
    if (!loca.has(0, entry * (static_cast<std::size_t>(numGlyphs) + 1))) return (why = "has a cut short glyph index", false);
    // The short format stores half the offset, so a stored 50 means byte 100.
    auto glyphAt = [&](std::size_t i) -> std::size_t { return locFormat == 0 ? 2u * loca.u16(2 * i) : loca.u32(4 * i); };
    std::vector<std::vector<std::uint16_t>> parts(numGlyphs);
    for (std::size_t i = 0; i < numGlyphs; ++i) {
        const std::size_t from = glyphAt(i), to = glyphAt(i + 1);
        // Must come before the subtraction below, which would wrap to a huge length if to were
        // less than from.
        if (from > to || to > glyf.size()) return (why = "has glyph " + std::to_string(i) + " outside its outlines", false);
        if (!glyphSound(glyf.part(from, to - from), numGlyphs, parts[i], why)) return (why += " (glyph " + std::to_string(i) + ")", false);
    }
    // Composite glyphs draw their parts recursively: no part may lead back to itself, nor nest deeply.
    std::vector<std::uint8_t> depth(numGlyphs, 0);  // 0 unknown, 255 being visited, else nesting + 1
    constexpr int kMaxNesting = 8;
    // Returns how many levels of parts lie below g: 0 for a simple glyph, 1 for a composite of
    // simple ones. Results are kept in depth, so a part shared by many glyphs is walked once. The
    // lambda gets itself as self because it cannot name itself.
    auto nesting = [&](auto&& self, std::uint16_t g, int level) -> int {
        // Meeting a glyph still marked 255 means a loop. The level test also bounds the recursion
        // itself, so a long chain cannot exhaust the stack.
        if (depth[g] == 255 || level > kMaxNesting) return kMaxNesting + 1;
        if (depth[g]) return depth[g] - 1;
        depth[g] = 255;
        int d = 0;
        for (std::uint16_t p : parts[g]) d = std::max(d, self(self, p, level + 1) + 1);
        // The cap keeps the stored d + 1 at 10 or less, far from the 255 marker.
        d = std::min(d, kMaxNesting + 1);
        depth[g] = static_cast<std::uint8_t>(d + 1);
        return d;
    };
    for (std::uint16_t g = 0; g < numGlyphs; ++g)
        if (!parts[g].empty() && nesting(nesting, g, 0) > kMaxNesting)
            return (why = "has composite glyphs that nest too deeply or in a loop", false);
    const std::size_t subtables = cmap.u16(2);
    if (!cmap.has(4, 8 * subtables)) return (why = "has a cut short character map", false);
    bool unicode = false;
    for (std::size_t i = 0; i < subtables; ++i) {
        const std::size_t rec = 4 + 8 * i;
        const std::uint16_t platform = cmap.u16(rec), encoding = cmap.u16(rec + 2);
        const std::size_t at = cmap.u32(rec + 4);
        if (!cmap.has(at, 2)) return (why = "has a character map beyond its table", false);
        // Every listed subtable is tested, not just the Unicode ones, and one bad subtable fails
        // the whole font.
        if (!cmapSubtableSound(cmap, at, why)) return false;
        // Platform 0 is Unicode; platform 3 is Windows, where encoding 1 covers the basic plane
        // and 10 the full range.
        unicode = unicode || platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
    }
    if (!unicode) return (why = "has no Unicode character map", false);
    return true;
}

Font::Font(std::string name, std::vector<std::uint8_t> data) : name_(std::move(name)), data_(std::move(data)) {
    // Checks the member, since the parameter has been moved from. usable() only asks whether
    // problem_ is empty, so a failure must always leave some text there.
    if (!check(data_, problem_) && problem_.empty()) problem_ = "is not a usable font";
}

std::shared_ptr<Font> Font::fromFile(const std::string& path, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!WholeFile::read(path, bytes)) {
        error = "cannot read font '" + path + "'";
        return nullptr;
    }
    std::string why;
    if (!check(bytes, why)) {
        error = "font '" + path + "' " + why;
        return nullptr;
    }
    auto slash = path.find_last_of('/');
    // The font is named after the last part of the path: "fonts/DejaVuSans.ttf" becomes
    // "DejaVuSans.ttf".
    return std::make_shared<Font>(slash == std::string::npos ? path : path.substr(slash + 1), std::move(bytes));
}

}  // namespace eng
