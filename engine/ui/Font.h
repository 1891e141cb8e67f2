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
    Font(std::string name, std::vector<std::uint8_t> data) : name_(std::move(name)), data_(std::move(data)) {}
    // Null with error set when the file is missing or is not a TrueType/OpenType font.
    static std::shared_ptr<Font> fromFile(const std::string& path, std::string& error);

    const std::string& name() const { return name_; }
    const std::vector<std::uint8_t>& data() const { return data_; }

private:
    std::string name_;
    std::vector<std::uint8_t> data_;
};

}  // namespace eng
