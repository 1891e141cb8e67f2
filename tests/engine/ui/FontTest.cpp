/*
 * Feeds font bytes to the engine's checks and expects the shipped TrueType file to pass and bake,
 * and damaged copies to be refused. The second test cuts or patches copies of the good bytes, then
 * sends each row through Font::check, the Font constructor and, by way of a temporary file,
 * Font::fromFile. The bad rows do not go to bakes(), since refusal has to come before ImGui sees
 * the bytes.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <fstream>

#include "engine/core/WholeFile.h"
#include "engine/ui/Font.h"

namespace eng::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes shippedFont() {
    Bytes b;
    EXPECT_TRUE(WholeFile::read(SEA_SOURCE_DIR "/assets/fonts/DejaVuSans.ttf", b));
    return b;
}

// Bakes the font the way the UI does, in an ImGui context of its own.
bool bakes(const Bytes& font) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGuiContext* ctx = ImGui::CreateContext();
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    ImFontConfig cfg;
    // The vector keeps the bytes; with the default of true the atlas would free memory it did not
    // allocate.
    cfg.FontDataOwnedByAtlas = false;
    atlas->AddFontFromMemoryTTF(const_cast<std::uint8_t*>(font.data()), static_cast<int>(font.size()), 18, &cfg,
                                atlas->GetGlyphRangesDefault());
    const bool built = atlas->Build();
    ImGui::DestroyContext(ctx);
    ImGui::SetCurrentContext(previous);
    return built;
}

// Reads a big-endian number, the byte order of TrueType files. The casts come before the shifts
// because a byte promotes to signed int. The caller must keep at + 3 inside the vector.
std::uint32_t be32(const Bytes& b, size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

TEST(FontCheck, TheShippedFontPassesAndBakes) {
    const Bytes font = shippedFont();
    std::string why;
    EXPECT_TRUE(Font::check(font, why)) << why;
    EXPECT_TRUE(bakes(font));
}

TEST(FontCheck, TruncatedTinyOrDamagedFontsAreRefusedBeforeBaking) {
    const Bytes good = shippedFont();
    ASSERT_GT(good.size(), 10000u);
    std::vector<std::pair<std::string, Bytes>> rows;
    for (size_t n : {size_t{0}, size_t{3}, size_t{4}, size_t{11}, size_t{12}, size_t{100}, size_t{1000},
                     good.size() / 4, good.size() / 2, good.size() - 1})
        rows.push_back({"cut to " + std::to_string(n) + " bytes", Bytes(good.begin(), good.begin() + static_cast<long>(n))});
    rows.push_back({"the magic bytes alone", Bytes{0, 1, 0, 0}});
    {
        Bytes b = good;
        // High byte of the 16-bit table count, so at least 65280 records of 16 bytes are claimed.
        b[4] = 0xff;  // a table directory longer than the file
        rows.push_back({"too many tables", b});
    }
    {
        Bytes b = good;
        for (size_t i = 0; i < 4; ++i) b[12 + 8 + i] = 0xff;  // the first table's offset
        rows.push_back({"a table past the end", b});
    }
    {
        // The glyph index (loca) pointing past the outlines (glyf): the last entries say where
        // the outlines end.
        Bytes b = good;
        const size_t tables = static_cast<size_t>(b[4]) << 8 | b[5];
        for (size_t i = 0; i < tables; ++i) {
            const size_t rec = 12 + 16 * i;
            if (std::string(b.begin() + static_cast<long>(rec), b.begin() + static_cast<long>(rec + 4)) != "loca") continue;
            // A record is tag, checksum, offset, length, so offset + length is where loca stops;
            // its last 4 bytes hold one long entry or two short ones.
            const size_t end = be32(b, rec + 8) + be32(b, rec + 12);
            for (size_t k = end - 4; k < end; ++k) b[k] = 0xff;
        }
        rows.push_back({"an outline past the glyph table", b});
    }
    rows.push_back({"PostScript outlines", Bytes{'O', 'T', 'T', 'O', 0, 0, 0, 0, 0, 0, 0, 0}});
    const std::string path = ::testing::TempDir() + "/broken.ttf";
    for (const auto& [what, bytes] : rows) {
        std::string why;
        EXPECT_FALSE(Font::check(bytes, why)) << what;
        EXPECT_FALSE(why.empty()) << what;
        EXPECT_FALSE(Font(what, bytes).usable()) << what;
        // The temporary stream closes at the end of this statement, so the bytes are flushed
        // before fromFile() reads them.
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                        static_cast<std::streamsize>(bytes.size()));
        std::string error;
        EXPECT_EQ(Font::fromFile(path, error), nullptr) << what;
        EXPECT_EQ(error.rfind("font '" + path + "' ", 0), 0u) << what << ": " << error;
    }
}

}  // namespace
}  // namespace eng::test
