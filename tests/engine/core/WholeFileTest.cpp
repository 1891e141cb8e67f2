/*
 * Runs one table of paths through both overloads of WholeFile::read, the text one and the byte
 * one, and compares the status and the exact content with what the row expects. The folder is
 * filled first, so the rows meet real answers from the file system. Both buffers hold old content
 * before the call, so a row that expects nothing also shows that the buffer was emptied.
 */
#include "engine/core/WholeFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/io/TempFolder.h"

namespace eng {
namespace {

using Status = WholeFile::Status;
using namespace std::string_literals;

void put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(WholeFile, ReadsExactBytesOrSaysWhyNot) {
    test::TempFolder tmp;
    // The s suffix takes the literal's full length, so the NUL in the middle stays in the string;
    // built from a plain const char* it would end there.
    const std::string crlfAndNul = "line one\r\nline\0two\r\n\r"s;
    put(tmp / "mixed.txt", crlfAndNul);
    put(tmp / "empty.txt", "");
    put(tmp / "plain", "x");
    std::filesystem::create_directory(tmp / "folder");
    ASSERT_EQ(::mkfifo((tmp / "fifo").c_str(), 0600), 0);
    // A link can be made before its target exists, so loop_a may point at loop_b first; resolving
    // either one then goes round until the system gives up.
    std::filesystem::create_symlink(tmp / "loop_b", tmp / "loop_a");
    std::filesystem::create_symlink(tmp / "loop_a", tmp / "loop_b");

    struct Case {
        const char* what;
        std::string path;
        Status status;
        std::string content;
    };
    const Case cases[] = {
        {"\\r\\n and a NUL come back untouched", tmp / "mixed.txt", Status::Read, crlfAndNul},
        {"an empty file is read, not missing", tmp / "empty.txt", Status::Read, ""},
        {"missing file", tmp / "absent.txt", Status::Absent, ""},
        {"missing folder on the way", tmp / "absent/deeper.txt", Status::Absent, ""},
        {"a file where a folder should be", tmp / "plain/inner.txt", Status::Absent, ""},
        {"a folder", tmp / "folder", Status::NotAFile, ""},
        {"a FIFO with no writer, refused without waiting for one", tmp / "fifo", Status::NotAFile, ""},
        {"a name longer than the file system allows", tmp / std::string(300, 'n'), Status::CannotOpen, ""},
        {"a symbolic link loop", tmp / "loop_a", Status::CannotOpen, ""},
    };
    for (const Case& c : cases) {
        // Stale content in the buffer must not survive a failed read.
        std::string text = "stale";
        std::vector<std::uint8_t> bytes{1, 2, 3};
        const WholeFile::Result r = WholeFile::read(c.path, text);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(static_cast<bool>(r), c.status == Status::Read) << c.what;
        EXPECT_EQ(text, c.content) << c.what;
        EXPECT_EQ(WholeFile::read(c.path, bytes).status, c.status) << c.what;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.content) << c.what;
    }
}

}  // namespace
}  // namespace eng
