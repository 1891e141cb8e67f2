#include "engine/store/SqlitePreferences.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/store/PrefsDatabase.h"
#include "engine/store/PrefsWriter.h"

namespace eng {

SqlitePreferences::SqlitePreferences(const std::string& folder)
    : db_(std::make_unique<PrefsDatabase>()), folder_(folder) {
    std::vector<PrefChange> loaded;
    PrefsDatabase::State state = db_->open(folder, loaded);
    values_.reserve(loaded.size() + 32);
    for (PrefChange& c : loaded) values_.emplace(std::move(c.key), Entry{c.value, false});
    if (state == PrefsDatabase::State::Writable) writer_ = std::make_unique<PrefsWriter>(*db_);
}

SqlitePreferences::~SqlitePreferences() {
    flushNow();
    writer_.reset();  // joins the thread before the database closes
}

// A key holds one type: reading it as the other type gives the default, as an absent key does.
std::int32_t SqlitePreferences::getInt(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && !it->second.value.isFloat ? it->second.value.i : 0;
}

float SqlitePreferences::getFloat(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.value.isFloat ? it->second.value.f : 0.0f;
}

bool SqlitePreferences::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::vector<StoredKey> SqlitePreferences::storedKeys() const {
    std::vector<StoredKey> keys;
    keys.reserve(values_.size());
    for (const auto& [key, e] : values_) keys.push_back(StoredKey{key, e.value.isFloat, e.value.i, e.value.f});
    std::sort(keys.begin(), keys.end(), [](const StoredKey& a, const StoredKey& b) { return a.key < b.key; });
    return keys;
}

void SqlitePreferences::setInt(std::string_view key, std::int32_t value) { set(key, PrefValue{false, value, 0.0f}); }

void SqlitePreferences::setFloat(std::string_view key, float value) { set(key, PrefValue{true, 0, value}); }

namespace {

// The same stored value: the same type and the same bits. Bits, not ==, so that a NaN written
// again is no change while 0 and -0 (which read back differently) are.
bool sameValue(const PrefValue& a, const PrefValue& b) {
    if (a.isFloat != b.isFloat) return false;
    return a.isFloat ? std::bit_cast<std::uint32_t>(a.f) == std::bit_cast<std::uint32_t>(b.f) : a.i == b.i;
}

}  // namespace

// Runs several times per frame for the same few keys: one hash lookup, no allocation once the
// key exists. Game code rewrites values it already stored (the stars every frame): writing the
// value a key holds is no change, so nothing goes to the disk for it.
void SqlitePreferences::set(std::string_view key, const PrefValue& value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), Entry{}).first;
    } else if (sameValue(it->second.value, value)) {
        return;
    }
    it->second.value = value;
    if (!it->second.dirty) {
        it->second.dirty = true;
        dirty_.push_back(&*it);
    }
}

void SqlitePreferences::commit() {
    if (!writer_ && ++commitsSinceRetry_ >= kRetryCommits) reopen();
    if (dirty_.empty()) return;
    batch_.clear();
    for (Map::value_type* node : dirty_) {
        node->second.dirty = false;
        if (writer_) {
            batch_.push_back(PrefChange{node->first, node->second.value});
        } else if (!node->second.unsaved) {
            node->second.unsaved = true;
            unsaved_.push_back(node);
        }
    }
    dirty_.clear();
    if (writer_) writer_->submit(batch_);
}

bool SqlitePreferences::reopen() {
    commitsSinceRetry_ = 0;
    std::vector<PrefChange> loaded;
    if (db_->open(folder_, loaded, /*quiet=*/true) != PrefsDatabase::State::Writable) return false;
    // What the run set wins over what the file holds; the file fills in only keys the run lacks.
    for (PrefChange& c : loaded) values_.try_emplace(std::move(c.key), Entry{c.value, false, false});
    writer_ = std::make_unique<PrefsWriter>(*db_);
    if (listener_) writer_->setWrittenListener(listener_);
    batch_.clear();
    for (Map::value_type* node : unsaved_) {
        node->second.unsaved = false;
        batch_.push_back(PrefChange{node->first, node->second.value});
    }
    unsaved_.clear();
    logInfo("Preferences: " + db_->path() + " can be written again; " + std::to_string(batch_.size()) +
            " values kept in memory meanwhile are stored");
    if (!batch_.empty()) writer_->submit(batch_);
    return true;
}

const std::string& SqlitePreferences::databasePath() const { return db_->path(); }

bool SqlitePreferences::flushNow() {
    if (!writer_) reopen();
    commit();
    return writer_ ? writer_->flush() : false;
}

std::uint64_t SqlitePreferences::committedSerial() const { return writer_ ? writer_->submittedSerial() : 0; }

std::uint64_t SqlitePreferences::writtenSerial() const { return writer_ ? writer_->writtenSerial() : 0; }

void SqlitePreferences::setWrittenListener(std::function<void(std::uint64_t serial)> listener) {
    listener_ = listener;
    if (writer_) writer_->setWrittenListener(std::move(listener));
}

}  // namespace eng
