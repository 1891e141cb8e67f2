#pragma once
// A TrueType font file loaded as an asset ("fonts/DejaVuSans.ttf"). The drawing backend bakes it
// at a few pixel sizes and scales the nearest one to the size a text asks for.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Font {
public:
    // The bytes are checked at once (see check); a font that fails is kept but never baked, and
    // its texts draw in the built-in font.
    Font(std::string name, std::vector<std::uint8_t> data);
    // Null with error set when the file is missing or fails the check.
    static std::shared_ptr<Font> fromFile(const std::string& path, std::string& error);

    // True when data is a TrueType font whose every table, glyph outline, glyph metric and
    // character map the rasteriser reads lies inside the data, composite glyphs included (no
    // loops, at most 8 levels). The rasteriser trusts all of these; a truncated or crafted file
    // that passes the magic bytes would otherwise read past its end. Why is set when false.
    static bool check(const std::vector<std::uint8_t>& data, std::string& why);

    const std::string& name() const { return name_; }
    const std::vector<std::uint8_t>& data() const { return data_; }
    bool usable() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }

private:
    std::string name_;
    std::vector<std::uint8_t> data_;
    std::string problem_;  // why the data fails the check; empty when usable
};

}  // namespace eng
