/*
 * Exercises Files against a real temporary folder: atomic writing, reading, listing, making and
 * removing. The failure tests look at the outcome from several sides, namely the return value, the
 * folder's listing, the old content and the number of log entries. A write that fails must leave
 * the folder as it was, and a file that is simply missing must not be logged. FileSizeLimit makes
 * a write fail partway without needing a full disk.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace eng::test {
namespace {

std::vector<std::string> names(const std::string& folder) {
    std::vector<std::string> out;
    for (const FolderEntry& e : Files::listFolder(folder)) out.push_back(e.name);
    return out;
}

TEST(Files, AtomicWriteReplacesContentAndLeavesNothingElse) {
    TempFolder tmp;
    std::string file = tmp / "cache.bin";
    // Contains zeros, a line feed and a carriage return, which a text-mode or NUL-terminated write
    // would alter or cut short.
    const std::vector<std::uint8_t> bytes = {0x00, 0xff, 0x0a, 0x00, 0x0d, 0x7f};
    ASSERT_TRUE(Files::writeAtomic(file, "old content that is longer than the new one"));
    ASSERT_TRUE(Files::writeAtomic(file, std::span<const std::uint8_t>(bytes)));
    EXPECT_EQ(Files::readBytes(file), bytes);  // shorter than before: no stale tail
    EXPECT_EQ(names(tmp.path()), std::vector<std::string>{"cache.bin"});

    ASSERT_TRUE(Files::writeAtomic(file, ""));
    auto empty = Files::readText(file);
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, "");  // an empty file is content, not a failure
}

// Makes the next file write beyond `limit` bytes fail with EFBIG, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // By default SIGXFSZ ends the process. It is ignored before the limit goes down, so that
        // an oversized write returns an error instead of killing the test run.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = old_;
        // Only the soft limit is lowered. The hard limit stays, because a process without
        // privileges could not raise it again afterwards.
        lowered.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Undone in reverse order: the limit goes back up first, so there is no moment with a low
    // limit and the default signal action.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // A copy would put the limit and the handler back a second time, possibly while another guard
    // is active.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST(Files, FailedAtomicWriteKeepsTheOldFile) {
    struct Case {
        const char* what;
        // Called once per row after the folder exists and before its state is recorded, so
        // whatever it creates counts as the state to be preserved.
        std::function<std::string(const TempFolder&)> target;  // prepares the folder
        std::string content;
        bool limitSize;
    };
    const std::string big(64 * 1024, 'x');
    const std::vector<Case> cases = {
        {"folder missing", [](const TempFolder& t) { return t / "no/such/file.txt"; }, "new", false},
        {"parent is a file",
         [](const TempFolder& t) {
             Files::writeAtomic(t / "plain", "keep");
             return t / "plain/file.txt";
         },
         "new", false},
        {"target is a folder",
         [](const TempFolder& t) {
             Files::makeFolders(t / "dir/inner");
             return t / "dir";
         },
         "new", false},
        {"write fails midway",
         [](const TempFolder& t) {
             Files::writeAtomic(t / "keep.txt", "old");
             return t / "keep.txt";
         },
         big, true},
    };
    for (const Case& c : cases) {
        TempFolder tmp;
        std::string target = c.target(tmp);
        std::vector<std::string> before = names(tmp.path());
        // Read before the log capture starts, so a message about a target that is a folder does
        // not get into the captured entries. Where there is nothing readable this is nullopt, and
        // the comparison after the write expects nullopt again.
        auto oldContent = Files::readText(target);
        LogCapture log;
        bool ok;
        if (c.limitSize) {
            // The content is 64 KiB, so the write fails after the first 1024 bytes have fitted.
            // The guard ends with this block, before the checks below, so the limit does not touch
            // the files or output they need.
            FileSizeLimit limit(1024);
            ok = Files::writeAtomic(target, c.content);
        } else {
            ok = Files::writeAtomic(target, c.content);
        }
        EXPECT_FALSE(ok) << c.what;
        EXPECT_EQ(log.count("the old file is kept", true), 1) << c.what;
        EXPECT_EQ(names(tmp.path()), before) << c.what << ": a temporary file was left";
        EXPECT_EQ(Files::readText(target), oldContent) << c.what;
        // The listing covers only the top folder, so this row also checks that the contents of the
        // target folder survived.
        if (std::string(c.what) == "target is a folder") {
            EXPECT_TRUE(Files::isFolder(tmp / "dir/inner"));
        }
    }
}

TEST(Files, ReadsFailSafelyAndOnlyRealProblemsAreLogged) {
    TempFolder tmp;
    Files::makeFolders(tmp / "folder");
    LogCapture log;
    EXPECT_FALSE(Files::readText(tmp / "absent.txt").has_value());
    EXPECT_FALSE(Files::readBytes(tmp / "absent/deeper.bin").has_value());
    EXPECT_EQ(log.entries().size(), 0u);  // a missing file is an ordinary answer
    EXPECT_FALSE(Files::readText(tmp / "folder").has_value());
    EXPECT_EQ(log.count("is not a regular file", true), 1);
}

TEST(Files, FolderOperations) {
    TempFolder tmp;
    ASSERT_TRUE(Files::makeFolders(tmp / "a/b/c"));
    EXPECT_TRUE(Files::makeFolders(tmp / "a/b"));  // already there
    Files::writeAtomic(tmp / "a/zeta.txt", "z");
    Files::writeAtomic(tmp / "a/Alpha.txt", "A");
    Files::writeAtomic(tmp / "a/beta.txt", "b");

    std::vector<FolderEntry> entries = Files::listFolder(tmp / "a");
    ASSERT_EQ(entries.size(), 4u);
    // Capitals sort before small letters, which puts Alpha.txt first, and b comes before beta.txt
    // because it is a prefix of it.
    const char* expected[] = {"Alpha.txt", "b", "beta.txt", "zeta.txt"};  // byte order
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, expected[i]);
        EXPECT_EQ(entries[i].isFolder, entries[i].name == "b");
    }
    EXPECT_TRUE(Files::listFolder(tmp / "missing").empty());
    EXPECT_TRUE(Files::listFolder(tmp / "a/zeta.txt").empty());

    // Started after the listings above so that the count below covers just the two refusals, one
    // entry each.
    LogCapture log;
    EXPECT_FALSE(Files::makeFolders(tmp / "a/zeta.txt/sub"));  // a file is in the way
    EXPECT_FALSE(Files::remove(tmp / "a/b"));  // not empty: kept
    EXPECT_TRUE(Files::isFolder(tmp / "a/b/c"));
    EXPECT_EQ(log.entries().size(), 2u);

    EXPECT_TRUE(Files::remove(tmp / "a/zeta.txt"));
    EXPECT_FALSE(Files::exists(tmp / "a/zeta.txt"));
    EXPECT_TRUE(Files::remove(tmp / "a/zeta.txt"));  // already gone is what was asked
    EXPECT_TRUE(Files::remove(tmp / "a/b/c"));
    EXPECT_FALSE(Files::exists(tmp / "a/b/c"));
}

}  // namespace
}  // namespace eng::test
