#pragma once
// Linked GPU programs kept on the device between runs, so that a start loads each program's
// binary instead of compiling its shaders again.
//
// An entry is keyed by the program's whole source text, the GL vendor, renderer and version
// strings and the file layout's version: a changed shader, a driver update or a new layout simply
// misses. A file that is damaged (wrong size, bad checksum, another layout) or that the driver
// refuses logs one line; the program is then compiled and the entry written again. Writes replace
// the file in one step. The folder holds at most maxEntries files and maxBytes: beyond that the
// entries used least recently go, never one used in this run.
//
// Off (nothing read or written) without a folder or when the driver offers no binary formats.
// Needs the GL context current on every call. Files are written on a thread of the cache's own,
// so that a first start pays for compiling only, not for flushing a file per program.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace eng {

class ProgramCache {
public:
    struct Driver {
        std::string vendor, renderer, version;
        int binaryFormats = 0;  // GL_NUM_PROGRAM_BINARY_FORMATS; 0 turns the cache off
    };
    // The current context's driver.
    static Driver queryDriver();

    static constexpr std::uint32_t kLayoutVersion = 1;
    // One program's binary; a larger one is neither written nor read.
    static constexpr std::uint32_t kMaxBinary = 8u << 20;

    // folder: where the entries live (made on the first write); empty turns the cache off.
    ProgramCache(std::string folder, Driver driver);
    // Writes what is still waiting.
    ~ProgramCache();
    ProgramCache(const ProgramCache&) = delete;
    ProgramCache& operator=(const ProgramCache&) = delete;

    bool enabled() const { return enabled_; }

    // The folder's bounds: files, and bytes in all of them.
    std::size_t maxEntries = 256;
    std::uintmax_t maxBytes = 32u << 20;

    // A linked program made from the stored binary for these sources, or 0 when there is none,
    // it is damaged or the driver refuses it (the last two logged). The attribute locations are
    // those bound when the program was stored.
    unsigned load(std::string_view vertex, std::string_view fragment);
    // Keeps the binary of a program just linked from these sources (made with
    // GL_PROGRAM_BINARY_RETRIEVABLE_HINT set).
    void store(std::string_view vertex, std::string_view fragment, unsigned program);
    // Returns once every entry stored so far is on disk (or failed to be, logged).
    void flush();

    // The file an entry for these sources lives in.
    std::string pathFor(std::string_view vertex, std::string_view fragment) const;

private:
    struct Key {
        std::uint64_t name = 0;   // the file name
        std::uint64_t check = 0;  // kept inside the file: a second, independent hash
    };
    Key keyOf(std::string_view vertex, std::string_view fragment) const;
    std::string pathOf(const Key& key) const;
    void write(const std::string& path, const std::vector<std::uint8_t>& bytes);
    void trim();
    void writerLoop();

    std::string folder_;
    Driver driver_;
    bool enabled_ = false;
    bool folderMade_ = false;  // writer side only, as is the next
    bool folderFailed_ = false;

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    // Files read or written in this run: trimming leaves them alone.
    std::set<std::string> used_;
    std::deque<std::pair<std::string, std::vector<std::uint8_t>>> queue_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace eng
