#include "engine/store/PrefsDatabase.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace eng {

namespace {

// Error codes that mean the bytes on disk are not a database we can trust. Anything else
// (permissions, a full disk, a lock) says nothing about the file and must never get it moved.
bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string messageOf(sqlite3* db, int rc) {
    return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

// Runs a statement that returns at most one text row (pragmas); rc is the failing code.
bool queryText(sqlite3* db, const char* sql, std::string& out, int& rc) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return false;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out.clear();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_OK;
}

std::string uriEscaped(const std::string& path) {
    std::string out;
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool startsLikeADatabase(const std::string& path) {
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its terminating zero
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return true;  // unreadable: SQLite's open says why
    char head[sizeof kMagic] = {};
    std::size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (n == 0) return true;  // an empty file is an empty database
    return n == sizeof head && std::memcmp(head, kMagic, sizeof head) == 0;
}

std::string utcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm {};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

PrefsDatabase::~PrefsDatabase() { close(true); }

void PrefsDatabase::close(bool checkpoint) {
    for (sqlite3_stmt** st : {&begin_, &upsert_, &commit_, &rollback_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (!db_) return;
    // A file we are about to move aside must not receive its log on the way out.
    if (!checkpoint) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
}

PrefsDatabase::State PrefsDatabase::open(const std::string& folder, std::vector<PrefChange>& loaded, bool quiet) {
    path_ = (std::filesystem::path(folder) / kFileName).string();
    loaded.clear();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!Files::isFolder(folder)) {
        if (!quiet)
            logWarning("Preferences: cannot create the folder of " + path_ + " (" +
                   (ec ? ec.message() : std::string("a file is in the way")) +
                   "); values are kept in memory until the store can be written");
        return State::Unavailable;
    }

    std::string error;
    Outcome outcome = tryOpen(loaded, error);
    if (outcome == Outcome::Damaged) {
        close(false);
        loaded.clear();
        std::string moveError;
        std::string aside = moveAside(moveError);
        if (aside.empty()) {
            if (!quiet)
                logError("Preferences: " + path_ + " is unusable (" + error + ") and could not be moved aside (" +
                     moveError + "); it is left as it is and values are kept in memory until the store can be written");
            return State::Unavailable;
        }
        logWarning("Preferences: " + path_ + " is unusable (" + error + "); moved it to " + aside +
                   " and starting with defaults");
        outcome = tryOpen(loaded, error);
        // A fresh file found unusable too: give up for this run rather than move files in a loop.
        if (outcome == Outcome::Damaged) outcome = Outcome::Failed;
    }
    switch (outcome) {
        case Outcome::Ok: return State::Writable;
        case Outcome::ReadOnly:
            close(false);
            if (!quiet)
                logWarning("Preferences: cannot write " + path_ + " (" + error + "); " +
                       std::to_string(loaded.size()) +
                       " stored values loaded, changes are kept in memory until the store can be written");
            return State::ReadOnly;
        case Outcome::Damaged:
        case Outcome::Failed: break;
    }
    close(false);
    loaded.clear();
    if (!quiet)
        logWarning("Preferences: cannot open " + path_ + " (" + error +
               "); values are kept in memory until the store can be written");
    return State::Unavailable;
}

PrefsDatabase::Outcome PrefsDatabase::tryOpen(std::vector<PrefChange>& loaded, std::string& error) {
    close(false);
    loaded.clear();
    bool existed = Files::exists(path_);
    // Opening a FIFO or a device waits for ever, or reads what is no store: such a file in the
    // place of the database or of its companions is moved aside unopened. (A folder there is
    // left alone: SQLite refuses it, and it may hold someone's files.)
    for (const std::string& file : {path_, path_ + "-wal", path_ + "-shm"}) {
        struct stat st {};
        if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
            error = "'" + std::filesystem::path(file).filename().string() + "' is not a regular file";
            return Outcome::Damaged;
        }
    }
    // SQLite rebuilds the -shm of a file it takes for a WAL database before it reads a byte of
    // it; a file that is plainly no database is refused before SQLite touches anything.
    if (existed && !startsLikeADatabase(path_)) {
        error = "file is not a database";
        return Outcome::Damaged;
    }
    int rc = sqlite3_open_v2(path_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        error = messageOf(db_, rc);
        close(false);
        // A file we may not even read is as lost to us as a garbled one; anything else (a folder
        // we may not write) leaves the file alone.
        if (existed && ::access(path_.c_str(), R_OK) != 0) {
            error = "no permission to read it";
            return Outcome::Damaged;
        }
        return Outcome::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);

    // Everything that reads comes before anything that writes, so that a damaged file or one
    // of a layout we do not know is moved aside exactly as it was found.
    std::string check;
    if (!queryText(db_, "PRAGMA quick_check", check, rc)) {
        error = messageOf(db_, rc);
        if (isDamage(rc)) return Outcome::Damaged;
        return openReadOnly(loaded, error);  // e.g. the folder refuses the -shm of a WAL file
    }
    if (check != "ok") {
        error = check.empty() ? std::string("integrity check failed") : check;
        return Outcome::Damaged;
    }
    if (!loadValues(loaded, error, rc))
        return isDamage(rc) || (rc & 0xff) == SQLITE_ERROR ? Outcome::Damaged : Outcome::Failed;
    if (sqlite3_db_readonly(db_, "main") == 1) {
        error = "the file is read-only";
        return Outcome::ReadOnly;
    }
    if (!prepareWriting(error, rc)) {
        if (isDamage(rc)) return Outcome::Damaged;
        int primary = rc & 0xff;
        if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM)
            return Outcome::ReadOnly;
        return Outcome::Failed;
    }
    return Outcome::Ok;
}

PrefsDatabase::Outcome PrefsDatabase::openReadOnly(std::vector<PrefChange>& loaded, std::string& error) {
    // Keep at least what is stored: read it without creating anything next to the file. The
    // immutable form reads a WAL file whose -shm cannot be made (a read-only folder); it misses
    // only what an unclean exit left in the -wal.
    std::string reason = error;
    for (const char* query : {"?mode=ro", "?mode=ro&immutable=1"}) {
        close(false);
        loaded.clear();
        std::string uri = "file:" + uriEscaped(path_) + query;
        int rc = sqlite3_open_v2(uri.c_str(), &db_,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        std::string check;
        if (rc == SQLITE_OK && queryText(db_, "PRAGMA quick_check", check, rc) && check == "ok" &&
            loadValues(loaded, error, rc)) {
            error = reason;
            return Outcome::ReadOnly;
        }
        if (isDamage(rc) || (rc == SQLITE_OK && check != "ok")) {
            error = rc == SQLITE_OK ? check : messageOf(db_, rc);
            return Outcome::Damaged;
        }
    }
    close(false);
    loaded.clear();
    error = reason;
    return Outcome::Failed;
}

bool PrefsDatabase::prepareWriting(std::string& error, int& rc) {
    std::string mode;
    if (!queryText(db_, "PRAGMA journal_mode=WAL", mode, rc)) {
        error = messageOf(db_, rc);
        return false;
    }
    if (mode != "wal") {
        rc = SQLITE_CANTOPEN;
        error = "the log file cannot be used (journal mode " + mode + ")";
        return false;
    }
    // With a log file, NORMAL still keeps every completed transaction when the process dies: the
    // log is written before COMMIT returns and only a power cut can drop its tail.
    const char* setup =
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS prefs ("
        " key TEXT PRIMARY KEY NOT NULL,"
        " kind INTEGER NOT NULL,"  // 0 = int32, 1 = float32
        " value"  // INTEGER for ints, REAL for floats, NULL for a float NaN
        ") WITHOUT ROWID;";
    rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        error = messageOf(db_, rc);
        return false;
    }
    struct Prepared { sqlite3_stmt** st; const char* sql; };
    for (Prepared p : {Prepared{&begin_, "BEGIN IMMEDIATE"},
                       Prepared{&upsert_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
                       Prepared{&commit_, "COMMIT"}, Prepared{&rollback_, "ROLLBACK"}}) {
        rc = sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.st, nullptr);
        if (rc != SQLITE_OK) {
            error = messageOf(db_, rc);
            return false;
        }
    }
    return true;
}

bool PrefsDatabase::loadValues(std::vector<PrefChange>& loaded, std::string& error, int& rc) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        error = messageOf(db_, rc);
        // A file made before our table existed simply holds nothing yet; a table of that name
        // with other columns is a layout we do not know.
        std::string tables;
        int rc2 = SQLITE_OK;
        if ((rc & 0xff) == SQLITE_ERROR &&
            queryText(db_, "SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'", tables, rc2) && tables == "0") {
            rc = SQLITE_OK;
            return true;
        }
        if (rc2 != SQLITE_OK) rc = rc2;
        return false;
    }
    int skipped = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        int keyType = sqlite3_column_type(st, 0);
        if (keyType != SQLITE_TEXT && keyType != SQLITE_BLOB) {
            ++skipped;
            continue;
        }
        const void* keyBytes = keyType == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(st, 0))
                                                      : sqlite3_column_blob(st, 0);
        int keySize = sqlite3_column_bytes(st, 0);
        PrefChange c;
        if (keyBytes) c.key.assign(static_cast<const char*>(keyBytes), static_cast<std::size_t>(keySize));
        std::int64_t kind = sqlite3_column_int64(st, 1);
        int valueType = sqlite3_column_type(st, 2);
        if (kind == 0 && valueType == SQLITE_INTEGER) {
            std::int64_t v = sqlite3_column_int64(st, 2);
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
                ++skipped;
                continue;
            }
            c.value = PrefValue{false, static_cast<std::int32_t>(v), 0.0f};
        } else if (kind == 1 && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
            double d = sqlite3_column_double(st, 2);
            if (std::isfinite(d) && std::fabs(d) > static_cast<double>(FLT_MAX)) {
                ++skipped;
                continue;
            }
            c.value = PrefValue{true, 0, static_cast<float>(d)};
        } else if (kind == 1 && valueType == SQLITE_NULL) {
            c.value = PrefValue{true, 0, std::numeric_limits<float>::quiet_NaN()};
        } else {
            ++skipped;
            continue;
        }
        loaded.push_back(std::move(c));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        error = messageOf(db_, rc);
        loaded.clear();
        return false;
    }
    rc = SQLITE_OK;
    if (skipped > 0)
        logWarning("Preferences: skipped " + std::to_string(skipped) + " unreadable entries in " + path_ +
                   " (they stay in the file)");
    return true;
}

bool PrefsDatabase::write(const std::vector<PrefChange>& batch, std::string& error) {
    if (!db_ || !upsert_) {
        error = "the database is not open";
        return false;
    }
    auto fail = [&](int rc) {
        error = messageOf(db_, rc);
        sqlite3_reset(upsert_);
        sqlite3_reset(begin_);
        sqlite3_reset(commit_);
        if (!sqlite3_get_autocommit(db_)) {
            sqlite3_step(rollback_);
            sqlite3_reset(rollback_);
        }
        return false;
    };
    int rc = sqlite3_step(begin_);
    sqlite3_reset(begin_);
    if (rc != SQLITE_DONE) return fail(rc);
    for (const PrefChange& c : batch) {
        // Keys only ever travel as bound parameters.
        sqlite3_bind_text(upsert_, 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, c.value.isFloat ? 1 : 0);
        if (!c.value.isFloat) sqlite3_bind_int(upsert_, 3, c.value.i);
        else if (std::isnan(c.value.f)) sqlite3_bind_null(upsert_, 3);  // SQLite has no NaN
        else sqlite3_bind_double(upsert_, 3, static_cast<double>(c.value.f));
        rc = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        if (rc != SQLITE_DONE) return fail(rc);
    }
    sqlite3_clear_bindings(upsert_);
    rc = sqlite3_step(commit_);
    sqlite3_reset(commit_);
    if (rc != SQLITE_DONE) return fail(rc);
    return true;
}

std::string PrefsDatabase::moveAside(std::string& error) {
    std::string stamp = utcStamp();
    std::string aside = path_ + ".corrupt-" + stamp;
    for (int n = 2; Files::exists(aside) || Files::exists(aside + "-wal"); ++n)
        aside = path_ + ".corrupt-" + stamp + "-" + std::to_string(n);
    if (Files::exists(path_) && ::rename(path_.c_str(), aside.c_str()) != 0) {
        error = std::strerror(errno);
        return {};
    }
    // The -wal belongs to the damaged file: left behind, SQLite would replay it into the fresh one.
    std::string wal = path_ + "-wal";
    if (Files::exists(wal) && ::rename(wal.c_str(), (aside + "-wal").c_str()) != 0) {
        error = std::string("its -wal file: ") + std::strerror(errno);
        ::rename(aside.c_str(), path_.c_str());  // keep the pair together
        return {};
    }
    std::string shm = path_ + "-shm";
    if (Files::exists(shm) && ::rename(shm.c_str(), (aside + "-shm").c_str()) != 0) ::unlink(shm.c_str());
    return aside;
}

}  // namespace eng
