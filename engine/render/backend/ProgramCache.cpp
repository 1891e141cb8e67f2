/*
 * Turns shader sources plus the driver's strings into a pair of hashes, one naming a file and one
 * stored inside it, and moves linked program binaries between GL and those files. Loading
 * validates and links on the calling thread. Storing reads the binary back from GL there too, then
 * queues the finished bytes for a writer thread that makes no GL calls. The mutex guards the
 * queue, the set of paths used in this run and the two flags that flushing and shutdown wait on.
 * It is never held during disk writes, because trimming after a write takes it again.
 */
#include "engine/render/backend/ProgramCache.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace eng {

namespace {

constexpr char kMagic[4] = {'S', 'C', 'P', 'B'};

// The fixed part at a file's start; the program binary follows.
struct Header {
    char magic[4];
    std::uint32_t layout;
    std::uint64_t check;     // the key's second hash
    std::uint32_t format;    // the driver's binary format
    std::uint32_t length;    // bytes of binary after the header
    std::uint64_t checksum;  // of those bytes
};
// The struct is copied to and from the file as raw memory, so padding or a changed field would
// shift the binary behind it. The fields add up to 4+4+8+4+4+8 = 32 bytes.
static_assert(sizeof(Header) == 32);

// FNV-1a, 64 bit.
struct Fnv {
    std::uint64_t h = 0xcbf29ce484222325ull;
    void add(std::string_view s) {
        for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ull;
    }
};

// A multiply-and-fold hash, independent of FNV, so that a clash of file names is still caught.
struct Fold {
    std::uint64_t h = 0x9e3779b97f4a7c15ull;
    void add(std::string_view s) {
        for (unsigned char c : s) {
            // Adding 1 lets a zero byte change the state even when h is 0.
            h = (h + c + 1) * 0xff51afd7ed558ccdull;
            h ^= h >> 31;
        }
    }
};

std::uint64_t checksumOf(const std::uint8_t* data, std::size_t n) {
    Fold f;
    f.add(std::string_view(reinterpret_cast<const char*>(data), n));
    return f.h;
}

template <class H>
void feed(H& h, std::string_view part) {
    // The length prefix keeps the boundary between parts in the hash: "ab","c" is fed as 2:ab1:c,
    // but "a","bc" as 1:a2:bc.
    const std::string len = std::to_string(part.size()) + ":";
    h.add(len);
    h.add(part);
}

std::string hex(std::uint64_t v) {
    // 16 hex digits and the terminating zero; zero padding gives every file name the same length.
    char buf[17];
    std::snprintf(buf, sizeof(buf), "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

std::string glString(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    // glGetString returns null on an error, which a std::string must not be built from.
    return s ? s : "";
}

}  // namespace

ProgramCache::Driver ProgramCache::queryDriver() {
    Driver d;
    d.vendor = glString(GL_VENDOR);
    d.renderer = glString(GL_RENDERER);
    d.version = glString(GL_VERSION);
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    d.binaryFormats = formats;
    return d;
}

ProgramCache::ProgramCache(std::string folder, Driver driver)
    : folder_(std::move(folder)), driver_(std::move(driver)) {
    enabled_ = !folder_.empty() && driver_.binaryFormats > 0;
}

ProgramCache::~ProgramCache() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so that the writer cannot miss the wake-up between testing its
        // condition and going to sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
}

void ProgramCache::flush() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the last entry leaves the queue before its write begins, and
    // writing_ covers that gap.
    idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

void ProgramCache::writerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Stopping alone does not end the loop. Entries still queued are written first, so the
        // destructor's join waits for them.
        if (queue_.empty()) return;  // stopping, and nothing left to write
        auto [path, bytes] = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        // Unlocked for the write, so that store() need not wait for the disk and trim() can take
        // the mutex itself.
        lock.unlock();
        write(path, bytes);
        lock.lock();
        writing_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

ProgramCache::Key ProgramCache::keyOf(std::string_view vertex, std::string_view fragment) const {
    Fnv a;
    Fold b;
    const std::string layout = std::to_string(kLayoutVersion);
    for (std::string_view part : {std::string_view(layout), std::string_view(driver_.vendor),
                                  std::string_view(driver_.renderer), std::string_view(driver_.version), vertex,
                                  fragment}) {
        feed(a, part);
        feed(b, part);
    }
    return {a.h, b.h};
}

std::string ProgramCache::pathOf(const Key& key) const { return folder_ + "/" + hex(key.name) + ".bin"; }

std::string ProgramCache::pathFor(std::string_view vertex, std::string_view fragment) const {
    return pathOf(keyOf(vertex, fragment));
}

unsigned ProgramCache::load(std::string_view vertex, std::string_view fragment) {
    if (!enabled_) return 0;
    const Key key = keyOf(vertex, fragment);
    const std::string path = pathOf(key);
    if (!Files::exists(path)) return 0;
    {
        std::lock_guard lock(mutex_);
        // Marked before the file is read, so that a trim on the writer thread that checks from now
        // on keeps it.
        used_.insert(path);
    }
    const auto bytes = Files::readBytes(path);
    Header h{};
    const char* fault = nullptr;
    if (!bytes || bytes->size() < sizeof(Header)) {
        fault = "is cut short";
    } else {
        std::memcpy(&h, bytes->data(), sizeof(Header));
        // The order matters: the length is checked against the real file size before the checksum
        // reads that many bytes. With a length of 100, the file must have exactly 132 bytes.
        if (std::memcmp(h.magic, kMagic, 4) != 0 || h.layout != kLayoutVersion) fault = "is not a program entry of this game";
        else if (h.check != key.check) fault = "belongs to other sources";
        else if (h.length == 0 || h.length > kMaxBinary || bytes->size() != sizeof(Header) + h.length) fault = "has the wrong size";
        else if (checksumOf(bytes->data() + sizeof(Header), h.length) != h.checksum) fault = "is damaged";
    }
    if (fault) {
        logWarning("shader cache: '" + path + "' " + fault + "; compiling the program again");
        return 0;
    }

    // Errors left by earlier GL calls would otherwise be taken for a refusal of this binary.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint prog = glCreateProgram();
    glProgramBinary(prog, h.format, bytes->data() + sizeof(Header), static_cast<GLsizei>(h.length));
    GLint ok = 0;
    // When glProgramBinary raised an error, ok stays 0 and the program is dropped just as after a
    // failed link.
    if (glGetError() == GL_NO_ERROR) glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(prog);
        while (glGetError() != GL_NO_ERROR) {
        }
        logWarning("shader cache: the driver refused '" + path + "' (it changed since); compiling the program again");
        return 0;
    }
    // Entries in use stay young, so that trimming takes those no build asks for any more. A day's
    // grain keeps this from touching the file on every start.
    std::error_code ec;
    const auto when = std::filesystem::last_write_time(path, ec);
    const auto now = std::filesystem::file_time_type::clock::now();
    if (!ec && now - when > std::chrono::hours(24)) std::filesystem::last_write_time(path, now, ec);
    return prog;
}

void ProgramCache::store(std::string_view vertex, std::string_view fragment, unsigned program) {
    if (!enabled_ || !program) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<std::uint32_t>(length) > kMaxBinary) return;
    std::vector<std::uint8_t> bytes(sizeof(Header) + static_cast<std::size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, bytes.data() + sizeof(Header));
    if (glGetError() != GL_NO_ERROR || written <= 0 || written > length) return;
    // The driver may write fewer bytes than it announced; load() demands an exact file size, so
    // the rest is cut off.
    bytes.resize(sizeof(Header) + static_cast<std::size_t>(written));

    const Key key = keyOf(vertex, fragment);
    Header h{};
    std::memcpy(h.magic, kMagic, 4);
    h.layout = kLayoutVersion;
    h.check = key.check;
    h.format = format;
    h.length = static_cast<std::uint32_t>(written);
    h.checksum = checksumOf(bytes.data() + sizeof(Header), h.length);
    std::memcpy(bytes.data(), &h, sizeof(Header));

    const std::string path = pathOf(key);
    std::unique_lock lock(mutex_);
    used_.insert(path);
    // The thread starts with the first entry to store, so a run that finds all its programs in the
    // cache never starts one.
    if (!writer_.joinable()) {
        try {
            writer_ = std::thread([this] { writerLoop(); });
        } catch (const std::system_error&) {
            // No thread to be had: write here.
            lock.unlock();
            write(path, bytes);
            return;
        }
    }
    queue_.emplace_back(path, std::move(bytes));
    lock.unlock();
    wake_.notify_one();
}

void ProgramCache::write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // One failure to make the folder ends writing for the rest of the run, so the warning is
    // logged once.
    if (folderFailed_) return;
    if (!folderMade_) {
        if (!Files::makeFolders(folder_)) {
            logWarning("shader cache: cannot make the folder '" + folder_ + "'; programs are compiled on every start");
            folderFailed_ = true;
            return;
        }
        folderMade_ = true;
    }
    // Only a successful write can make the folder grow, so only then is it trimmed.
    if (Files::writeAtomic(path, std::span<const std::uint8_t>(bytes))) trim();
}

void ProgramCache::trim() {
    struct Entry {
        std::string path;
        std::uintmax_t size;
        std::filesystem::file_time_type when;
    };
    std::vector<Entry> entries;
    std::uintmax_t total = 0;
    for (const FolderEntry& f : Files::listFolder(folder_)) {
        if (f.isFolder) continue;
        // Built exactly as in pathOf(), since used_ is searched by the whole string.
        const std::string path = folder_ + "/" + f.name;
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        if (ec) continue;
        const auto when = std::filesystem::last_write_time(path, ec);
        if (ec) continue;
        entries.push_back({path, size, when});
        total += size;
    }
    if (entries.size() <= maxEntries && total <= maxBytes) return;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // Oldest first; equal times fall back to the path, which keeps the order definite.
        return a.when != b.when ? a.when < b.when : a.path < b.path;
    });
    std::size_t count = entries.size();
    for (const Entry& e : entries) {
        if (count <= maxEntries && total <= maxBytes) break;
        {
            std::lock_guard lock(mutex_);
            // Entries in use still count towards the bounds, so the folder can stay above them
            // when too few others are left to remove.
            if (used_.count(e.path)) continue;
        }
        // A file that cannot be removed stays in the totals, and the next oldest is tried. With
        // 258 small files and a limit of 256, the loop stops after two removals.
        if (Files::remove(e.path)) {
            --count;
            total -= e.size;
        }
    }
}

}  // namespace eng
