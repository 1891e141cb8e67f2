#include "engine/store/PrefsWriter.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <string_view>

#include "engine/core/Log.h"

namespace eng {

PrefsWriter::PrefsWriter(PrefsDatabase& database) : db_(database), thread_([this] { run(); }) {}

PrefsWriter::~PrefsWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

std::uint64_t PrefsWriter::submit(std::vector<PrefChange>& batch) {
    std::uint64_t serial = 0;
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) {
            pending_.swap(batch);
        } else {
            pendingMerged_ = true;
            pending_.insert(pending_.end(), std::make_move_iterator(batch.begin()),
                            std::make_move_iterator(batch.end()));
        }
        serial = submitted_.load(std::memory_order_relaxed) + 1;
        submitted_.store(serial, std::memory_order_release);
        pendingSerial_ = serial;
        hasNew_ = true;
    }
    batch.clear();
    wake_.notify_one();
    return serial;
}

bool PrefsWriter::flush() {
    std::unique_lock lock(mutex_);
    if (!pending_.empty()) hasNew_ = true;
    wake_.notify_one();
    done_.wait(lock, [&] { return !hasNew_ && !busy_; });
    return written_.load(std::memory_order_acquire) == submitted_.load(std::memory_order_acquire);
}

void PrefsWriter::setWrittenListener(WrittenListener listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

// Several commits merged into one batch may name a key more than once; only its last value
// needs writing.
void PrefsWriter::keepNewest(std::vector<PrefChange>& batch) {
    // Mark first, move after: the set looks into the keys, which must stay put while it does.
    std::vector<char> keep(batch.size(), 0);
    {
        std::unordered_set<std::string_view> seen;
        seen.reserve(batch.size());
        for (std::size_t i = batch.size(); i-- > 0;) keep[i] = seen.insert(batch[i].key).second ? 1 : 0;
    }
    std::size_t out = 0;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (!keep[i]) continue;
        if (out != i) batch[out] = std::move(batch[i]);
        ++out;
    }
    batch.resize(out);
}

void PrefsWriter::run() {
    std::vector<PrefChange> working;
    bool failing = false;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || hasNew_; });
        if (!hasNew_) break;  // stopping with nothing new to try
        working.clear();
        working.swap(pending_);
        std::uint64_t serial = pendingSerial_;
        bool merged = pendingMerged_;
        pendingMerged_ = false;
        hasNew_ = false;
        busy_ = true;
        WrittenListener listener = listener_;
        lock.unlock();

        if (merged) keepNewest(working);
        std::string error;
        bool ok = db_.write(working, error);
        if (ok) {
            written_.store(serial, std::memory_order_release);
            if (listener) listener(serial);
        }
        // One line when saving starts failing and one when it works again, not one per frame.
        if (!ok && !failing)
            logWarning("Preferences: cannot save to " + db_.path() + " (" + error +
                       "); values are kept in memory and saving is retried with the next change");
        if (ok && failing) logInfo("Preferences: saving to " + db_.path() + " works again");
        failing = !ok;

        lock.lock();
        if (!ok) {
            // Put the batch back in front of what arrived meanwhile, so newer values still win.
            working.insert(working.end(), std::make_move_iterator(pending_.begin()),
                           std::make_move_iterator(pending_.end()));
            pending_.swap(working);
            pendingSerial_ = std::max(pendingSerial_, serial);
            pendingMerged_ = true;
        }
        busy_ = false;
        done_.notify_all();
    }
}

}  // namespace eng
