#pragma once
// Internal to the preferences store: the SQLite file itself. Opening checks the file and moves a
// damaged one aside; writing puts one batch of values in one transaction. Used by one thread at
// a time (the constructing thread while opening, then the writer thread).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/store/PrefValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class PrefsDatabase {
public:
    static constexpr const char* kFileName = "prefs.db";

    enum class State : std::uint8_t {
        Writable,  // values load and writes reach the file
        ReadOnly,  // values loaded, but the file or its folder cannot be written
        Unavailable,  // nothing could be read: defaults only
    };

    PrefsDatabase() = default;
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Opens folder/prefs.db, creating the folder and the file when needed, and fills `loaded`
    // with the stored values. A file SQLite cannot make sense of is moved aside with its -wal and
    // -shm companions and a fresh one is started. Every problem is one log line.
    // quiet: a retry, which logs only what it changes (a file moved aside), not that the store
    // still cannot be written.
    State open(const std::string& folder, std::vector<PrefChange>& loaded, bool quiet = false);

    // Stores the batch in one transaction; on failure nothing of it is stored and `error`
    // says why.
    bool write(const std::vector<PrefChange>& batch, std::string& error);

    const std::string& path() const { return path_; }

private:
    enum class Outcome : std::uint8_t { Ok, ReadOnly, Damaged, Failed };
    Outcome tryOpen(std::vector<PrefChange>& loaded, std::string& error);
    Outcome openReadOnly(std::vector<PrefChange>& loaded, std::string& error);
    bool loadValues(std::vector<PrefChange>& loaded, std::string& error, int& rc);
    bool prepareWriting(std::string& error, int& rc);
    std::string moveAside(std::string& error);
    void close(bool checkpoint);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace eng
