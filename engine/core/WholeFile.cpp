#include "engine/core/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace eng {

namespace {

template <class Buffer>
WholeFile::Result readInto(const std::string& path, Buffer& out) {
    using Status = WholeFile::Status;
    out.clear();
    // Opening a FIFO or a device for reading may wait for a writer for ever; without blocking the
    // open returns at once, and fstat below refuses anything but a regular file.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        return {err == ENOENT || err == ENOTDIR ? Status::Absent : Status::CannotOpen, err};
    }
    struct stat st {};
    const bool statted = ::fstat(fd, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        const int err = statted ? 0 : errno;
        ::close(fd);
        return {Status::NotAFile, err};
    }
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t used = 0;
    for (;;) {
        // The size may change while reading; grow until read() reports the end.
        if (used == out.size()) out.resize(out.size() + 4096);
        const ssize_t n = ::read(fd, out.data() + used, out.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            out.clear();
            return {Status::CannotRead, err};
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(used);
    return {};
}

}  // namespace

WholeFile::Result WholeFile::read(const std::string& path, std::string& out) { return readInto(path, out); }

WholeFile::Result WholeFile::read(const std::string& path, std::vector<std::uint8_t>& out) {
    return readInto(path, out);
}

}  // namespace eng
