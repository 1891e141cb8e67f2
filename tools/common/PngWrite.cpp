/*
 * Checks the sizes, lets libpng encode the rows into a string through the append callback, and
 * passes the finished string to writeFileReplacing. An encoding error returns false before the
 * target is touched.
 */
#include "tools/common/PngWrite.h"

#include <png.h>

#include "tools/common/FileWrite.h"

namespace tools {

namespace {

void append(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

// Left unset, libpng would flush its output as a FILE*.
void keepInMemory(png_structp) {}

}  // namespace

bool writePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba) {
    if (width <= 0 || height <= 0) return false;
    // Widened before multiplying, so that a large width cannot overflow int. A 2 x 3 picture has a
    // stride of 8 and needs exactly 24 bytes.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    if (rgba.size() != stride * static_cast<std::size_t>(height)) return false;

    // Encoded in memory first, so that the file itself is written in one go.
    std::string encoded;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here with a nonzero value, so a failure in the calls
    // below frees both structs and returns false.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &encoded, append, keepInMemory);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, rgba.data() + static_cast<std::size_t>(y) * stride);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return writeFileReplacing(path, encoded);
}

}  // namespace tools
