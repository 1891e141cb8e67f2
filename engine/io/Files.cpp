/*
 * Wraps POSIX calls and std::filesystem so that failures come back as return values, mostly with a
 * logged warning. Both readers go through one template that turns a WholeFile status into an
 * optional, and both atomic writers go through one routine that fills a temporary file beside the
 * target and renames it over. Nothing is kept between calls except the counter that keeps
 * temporary names apart within the process.
 */
#include "engine/io/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/WholeFile.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

std::string errnoText(int err) { return std::strerror(err); }

// Absent files are an ordinary answer (first launch, no cache yet), not something to report.
bool isAbsentError(int err) { return err == ENOENT || err == ENOTDIR; }

// Only the Read status hands the buffer out; the others break to the shared nullopt, so a partly
// filled buffer never reaches the caller.
template <class Buffer>
std::optional<Buffer> readWhole(const std::string& path) {
    Buffer out;
    const WholeFile::Result r = WholeFile::read(path, out);
    switch (r.status) {
        case WholeFile::Status::Read: return out;
        case WholeFile::Status::Absent: break;
        case WholeFile::Status::CannotOpen: logWarning("Files: cannot open " + path + ": " + errnoText(r.error)); break;
        case WholeFile::Status::NotAFile: logWarning("Files: " + path + " is not a regular file"); break;
        case WholeFile::Status::CannotRead: logWarning("Files: cannot read " + path + ": " + errnoText(r.error)); break;
    }
    return std::nullopt;
}

// write() may take fewer bytes than offered, so pointer and count move by what it took: if 4 of 10
// bytes go out, the next call offers the other 6. On false, errno still holds the cause for the
// caller.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // A signal came before any byte was taken, so the same call is simply repeated.
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The order matters: the content is flushed before the rename, so the target's name never leads to
// data that has not reached the device.
bool writeAtomicBytes(const std::string& path, const char* data, std::size_t size) {
    fs::path target(path);
    fs::path folder = target.parent_path();
    // A bare name such as "prefs.json" has an empty parent. The temporary file must share the
    // target's folder because rename() cannot cross file systems.
    if (folder.empty()) folder = ".";
    // A path ending in a slash, such as "a/b/", has no file name part.
    if (target.filename().empty()) {
        logWarning("Files: cannot write " + path + ": no file name");
        return false;
    }
    // A name no other writer uses: this process and a counter, created exclusively.
    static std::atomic<unsigned> counter{0};
    // For "prefs.json" in process 412 the first name is ".prefs.json.tmp-412-0".
    std::string tempName(".");
    tempName += target.filename().string();
    tempName += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    std::string temp = (folder / tempName).string();

    // Callers pass errno as an argument, so it is copied before close and unlink can overwrite it.
    // An fd of -1 means there is no descriptor left to close.
    auto fail = [&](const char* step, int err, int fd) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        logWarning("Files: cannot write " + path + " (" + step + "): " + errnoText(err) +
                   "; the old file is kept");
        return false;
    };

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        int err = errno;
        // This does not go through fail: with O_EXCL the name may belong to a file this call did
        // not create, and fail would unlink it.
        logWarning("Files: cannot write " + path + " (temporary file): " + errnoText(err) +
                   "; the old file is kept");
        return false;
    }
    // Keep the permissions the old file had.
    struct stat old {};
    // The mask drops the file type bits, so 0100640 becomes 0640. Unlike the mode given to open,
    // fchmod is not narrowed by the umask.
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);

    if (!writeAll(fd, data, size)) return fail("write", errno, fd);
    if (::fsync(fd) != 0) return fail("flush", errno, fd);
    // close can still report a write error. The descriptor must not be closed twice, hence the -1.
    if (::close(fd) != 0) return fail("close", errno, -1);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename", errno, -1);

    // The rename itself lives in the folder; flush it so a power cut cannot undo it. Some file
    // systems refuse to flush folders, which is no reason to report a failed write.
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace

std::optional<std::string> Files::readText(const std::string& path) {
    return readWhole<std::string>(path);
}

std::optional<std::vector<std::uint8_t>> Files::readBytes(const std::string& path) {
    return readWhole<std::vector<std::uint8_t>>(path);
}

bool Files::writeAtomic(const std::string& path, std::string_view content) {
    return writeAtomicBytes(path, content.data(), content.size());
}

bool Files::writeAtomic(const std::string& path, std::span<const std::uint8_t> content) {
    return writeAtomicBytes(path, reinterpret_cast<const char*>(content.data()), content.size());
}

// stat follows links, so a link to nothing counts as absent, as does a path that cannot be looked
// up.
bool Files::exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool Files::isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Files::makeFolders(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    // Success is judged by what is on disk, not by ec, so a folder that was already there, or that
    // another process made meanwhile, counts.
    if (isFolder(path)) return true;
    logWarning("Files: cannot create folder " + path + ": " +
               (ec ? ec.message() : std::string("a file is in the way")));
    return false;
}

std::vector<FolderEntry> Files::listFolder(const std::string& path) {
    std::vector<FolderEntry> entries;
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec) {
        if (ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
            logWarning("Files: cannot list folder " + path + ": " + ec.message());
        return entries;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) {
            logWarning("Files: listing " + path + " stopped: " + ec.message());
            break;
        }
        // An entry whose type cannot be read is listed as not a folder instead of ending the
        // listing.
        std::error_code typeEc;
        entries.push_back({it->path().filename().string(), it->is_directory(typeEc)});
    }
    // Names compare byte by byte, so "B" comes before "a".
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

bool Files::remove(const std::string& path) {
    if (::remove(path.c_str()) == 0) return true;
    // Saved at once, since building the log message may change errno.
    int err = errno;
    if (isAbsentError(err)) return true;
    logWarning("Files: cannot remove " + path + ": " + errnoText(err));
    return false;
}

bool Files::rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    int err = errno;
    logWarning("Files: cannot rename " + from + " to " + to + ": " + errnoText(err));
    return false;
}

}  // namespace eng
