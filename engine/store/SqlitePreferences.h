#pragma once
// The device's preferences store: the values live in memory, where every read and write goes,
// and in an SQLite file (prefs.db in the persistent data folder) that a background thread keeps
// up to date. Each commit() — the engine makes one at the end of every frame — hands the
// frame's changed keys to that thread, which stores them in one transaction; a process killed at
// any moment keeps everything up to the last completed transaction.
//
// A damaged file is moved aside and the game starts with defaults; a folder that cannot be
// written (a full disk at launch, say) leaves the values in memory, and the store tries to open
// the file again every kRetryCommits commits and on flushNow(): once it can, it stores every value
// the run changed meanwhile. Each of these is one log line, never a crash.
//
// Reads, writes and commits come from one thread (the game's).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Preferences.h"
#include "engine/store/PrefValue.h"

namespace eng {

class PrefsDatabase;
class PrefsWriter;

class SqlitePreferences : public Preferences {
public:
    // folder: the persistent data folder; created when missing.
    explicit SqlitePreferences(const std::string& folder);
    // Waits for the writer: everything written before is in the file afterwards (if it can be).
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    std::int32_t getInt(std::string_view key) const override;
    float getFloat(std::string_view key) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    void setFloat(std::string_view key, float value) override;
    bool hasKey(std::string_view key) const override;
    std::vector<StoredKey> storedKeys() const override;
    void commit() override;

    // Commits and waits until the writer has stored everything. False when something could
    // not be stored (or the store keeps values in memory only).
    bool flushNow();

    // True while changes reach the file; false when they stay in memory only.
    bool persistent() const { return writer_ != nullptr; }
    // Where the file is (or would be): folder/prefs.db.
    const std::string& databasePath() const;

    // Serial of the newest commit that handed changes over (commits with nothing changed get
    // none); 0 before the first.
    std::uint64_t committedSerial() const;
    // Serial of the newest commit whose transaction has completed; any thread may ask.
    std::uint64_t writtenSerial() const;
    // Called on the writer thread right after each completed transaction with its newest serial.
    void setWrittenListener(std::function<void(std::uint64_t serial)> listener);

    // Commits between attempts to open a store that could not be written (two seconds at 60 frames
    // a second): counted, not timed, so that headless runs stay the same.
    static constexpr int kRetryCommits = 120;

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    struct Entry {
        PrefValue value;
        bool dirty = false;  // changed since the last commit
        bool unsaved = false;  // committed while no file could be written
    };
    using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    void set(std::string_view key, const PrefValue& value);
    // Tries to open the file again; on success stores what the run kept in memory.
    bool reopen();

    Map values_;
    std::vector<Map::value_type*> dirty_;  // map nodes never move, so pointers stay valid
    std::vector<PrefChange> batch_;  // reused between commits
    std::unique_ptr<PrefsDatabase> db_;
    std::unique_ptr<PrefsWriter> writer_;  // null when values stay in memory
    std::string folder_;
    std::vector<Map::value_type*> unsaved_;  // committed while writer_ was null
    int commitsSinceRetry_ = 0;
    std::function<void(std::uint64_t)> listener_;  // handed to a writer made later
};

}  // namespace eng
