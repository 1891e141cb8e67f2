/*
 * Writes the bytes to path plus ".tmp" and renames that over the target; a failed write, close or
 * rename removes the temporary file.
 */
#include "tools/common/FileWrite.h"

#include <cstdio>

namespace tools {

bool writeFileReplacing(const std::string& path, std::string_view bytes) {
    const std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may fail to reach the disk only here.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace tools
