#pragma once
// File and folder operations for the data and persistent data folders. Failures never throw:
// reads give an empty optional, the others false, and problems other than a missing file log
// one line.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct FolderEntry {
    std::string name;  // file or folder name, without the folder path
    bool isFolder = false;  // true for a folder (or a link to one)
};

class Files {
public:
    // The whole file; empty when it is absent or cannot be read (logged unless absent).
    static std::optional<std::string> readText(const std::string& path);
    static std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path);

    // Replaces the file in one step: the content goes to a temporary file in the same folder,
    // is flushed to the device and renamed over the old file. On any failure the old file is
    // untouched, the temporary file is removed, one line is logged and false returned.
    static bool writeAtomic(const std::string& path, std::string_view content);
    static bool writeAtomic(const std::string& path, std::span<const std::uint8_t> content);

    static bool exists(const std::string& path);
    static bool isFolder(const std::string& path);
    // Creates the folder and any missing parents; true when it exists afterwards.
    static bool makeFolders(const std::string& path);
    // Entries of the folder sorted by name (so that every run lists them alike); empty when the
    // folder is absent or unreadable.
    static std::vector<FolderEntry> listFolder(const std::string& path);
    // Removes a file or an empty folder; true when nothing is left at the path.
    static bool remove(const std::string& path);
    // Renames within one file system, replacing a file at `to`; false (logged) on failure.
    static bool rename(const std::string& from, const std::string& to);
};

}  // namespace eng
