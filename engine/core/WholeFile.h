#pragma once
// Reads a whole file into memory, byte for byte (no newline conversion). Quiet: it never logs,
// so each caller words its own message; the result says why a read failed for callers that
// report the cause (the io layer's Files does).

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class WholeFile {
public:
    enum class Status : std::uint8_t {
        Read,        // the whole file is in the buffer
        Absent,      // nothing at the path, or a part of it is not a folder
        CannotOpen,  // present but not openable (permissions, too many open files, ...)
        NotAFile,    // a folder or some other non-regular file
        CannotRead,  // opened, but reading stopped with an error
    };

    struct Result {
        Status status = Status::Read;
        int error = 0;  // errno of the call that failed; 0 when read, or when no call set one
        explicit operator bool() const { return status == Status::Read; }
    };

    // On failure the buffer is left empty, so that no caller parses half a file.
    static Result read(const std::string& path, std::string& out);
    static Result read(const std::string& path, std::vector<std::uint8_t>& out);
};

}  // namespace eng
