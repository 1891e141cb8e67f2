/*
 * Feeds PngFile::decode with images built in memory and checks both the pixels and the reasons for
 * refusal. A valid file comes from libpng, and small helpers find a chunk, patch bytes in it and
 * recompute its CRC. That lets a test choose which check the damage reaches: with a stale CRC the
 * chunk itself is bad, with a repaired one the decoder has to notice the contents.
 */
#include "engine/io/PngFile.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace eng {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A w × h RGBA PNG made by libpng's own writer; pixel (x, y) is (x, y, 7, 255).
Bytes makePng(int w, int h) {
    // Four bytes per pixel, rows packed with no padding, which is what a row stride of 0 tells the
    // writer below.
    std::vector<std::uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = 7;
            p[3] = 255;
        }
    png_image image;
    // The simplified libpng API needs its control structure zeroed before the version and the
    // other fields are set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng writes nothing and just reports the size needed; the second call
    // then fills a buffer of that size.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, px.data(), 0, nullptr));
    Bytes out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, px.data(), 0, nullptr));
    // The second call stores the number of bytes really written in size, so a spare tail is cut
    // off.
    out.resize(size);
    return out;
}

// PNG stores its integers with the highest byte first, whatever the byte order of the machine.
std::uint32_t be32(const Bytes& b, size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}
void putBe32(Bytes& b, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// Where the chunk of that type starts (its length field), or 0.
size_t chunkAt(const Bytes& b, const char* type) {
    // Chunks start after the 8-byte signature. Each has 12 bytes around its data: length, type and
    // CRC, 4 bytes each. A 13-byte IHDR at 8 therefore puts the next chunk at 8 + 12 + 13 = 33.
    // Offset 0 lies in the signature, so it can mean "not found".
    for (size_t at = 8; at + 12 <= b.size(); at += 12 + be32(b, at))
        if (std::memcmp(&b[at + 4], type, 4) == 0) return at;
    return 0;
}

// Rewrites a chunk's CRC after its contents were changed on purpose.
void fixCrc(Bytes& b, size_t chunk) {
    const std::uint32_t length = be32(b, chunk);
    // The CRC covers the type and the data but not the length field, hence the start at chunk + 4
    // and the 4 extra bytes.
    putBe32(b, chunk + 8 + length, static_cast<std::uint32_t>(crc32(0, &b[chunk + 4], length + 4)));
}

// Claims a size in the header while the image data stays that of a 2 × 2 picture. The CRC is
// repaired so that the claimed size, not a damaged header, is what gets refused.
Bytes withSize(int w, int h) {
    Bytes b = makePng(2, 2);
    const size_t ihdr = chunkAt(b, "IHDR");
    putBe32(b, ihdr + 8, static_cast<std::uint32_t>(w));
    putBe32(b, ihdr + 12, static_cast<std::uint32_t>(h));
    fixCrc(b, ihdr);
    return b;
}

TEST(PngFile, DecodesRowsTopFirstAsRgba) {
    std::string why;
    auto png = PngFile::decode(makePng(3, 2), why);
    ASSERT_TRUE(png) << why;
    EXPECT_EQ(png->width, 3);
    EXPECT_EQ(png->height, 2);
    ASSERT_EQ(png->rgba.size(), 24u);
    // 3 × 2 pixels of 4 bytes make 24, so the last pixel starts at byte 20 and must be x = 2, y =
    // 1. A flipped row order would give y = 0.
    EXPECT_EQ(Bytes(png->rgba.begin() + 20, png->rgba.end()), (Bytes{2, 1, 7, 255}));
}

TEST(PngFile, DamagedTruncatedOrHugeImagesAreRefused) {
    const Bytes good = makePng(16, 16);
    struct Row {
        const char* what;
        Bytes bytes;
        const char* why;  // part of the reason
    };
    std::vector<Row> rows;
    {
        Bytes b = good;
        b[chunkAt(b, "IDAT") + 10] ^= 0x55;  // the data changes, its CRC does not
        rows.push_back({"image data under a bad CRC", b, "damaged PNG"});
    }
    {
        Bytes b = good;
        // Skips length and type (8 bytes) and the 13 bytes of header data, landing on the first
        // CRC byte.
        b[chunkAt(b, "IHDR") + 8 + 13] ^= 1;  // the header's CRC itself
        rows.push_back({"header with a bad CRC", b, "damaged PNG header"});
    }
    {
        Bytes b = good;
        const size_t idat = chunkAt(b, "IDAT");
        b[idat + 8 + be32(b, idat) - 1] ^= 0x5a;  // the zlib checksum at the end of the data
        fixCrc(b, idat);
        rows.push_back({"image data with a bad checksum under a good CRC", b, "damaged PNG data"});
    }
    rows.push_back({"cut inside the image data", Bytes(good.begin(), good.begin() + static_cast<long>(chunkAt(good, "IDAT") + 20)), "damaged PNG"});
    // Keeps the signature, the length, the type and the width: 8 + 4 + 4 + 4 bytes.
    rows.push_back({"cut inside the header", Bytes(good.begin(), good.begin() + 20), "damaged PNG header"});
    rows.push_back({"the signature alone", Bytes(good.begin(), good.begin() + 8), "damaged PNG header"});
    rows.push_back({"empty", Bytes{}, "not a PNG"});
    rows.push_back({"not a PNG at all", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "not a PNG"});
    rows.push_back({"a side past the limit", withSize(PngFile::kMaxSide + 1, 1), "larger than"});
    rows.push_back({"too many pixels in all", withSize(8192, 8192), "larger than"});
    // 100000 × 100000 does not fit in 32 bits, so a pixel count computed in that width would wrap
    // to a smaller number.
    rows.push_back({"ten billion pixels", withSize(100000, 100000), "larger than"});
    for (const Row& r : rows) {
        std::string why;
        EXPECT_FALSE(PngFile::decode(r.bytes, why)) << r.what;
        // A substring match: a row that expects "damaged PNG" also accepts the longer header and
        // data messages.
        EXPECT_NE(why.find(r.why), std::string::npos) << r.what << ": " << why;
    }
}

}  // namespace
}  // namespace eng
