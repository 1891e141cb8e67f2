#pragma once
// Internal to the preferences store: the background thread that puts each handed-over batch
// in one transaction. The game thread only swaps batches under a short lock; all disk work is
// here. Batches handed over while a transaction runs merge into the next one, so there is never
// more than one transaction per handed-over batch.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/store/PrefsDatabase.h"

namespace eng {

class PrefsWriter {
public:
    // Called on the writer thread after a transaction completed, with the newest serial in it.
    using WrittenListener = std::function<void(std::uint64_t serial)>;

    explicit PrefsWriter(PrefsDatabase& database);
    // Stops after the batches already handed over were attempted.
    ~PrefsWriter();
    PrefsWriter(const PrefsWriter&) = delete;
    PrefsWriter& operator=(const PrefsWriter&) = delete;

    // Hands over a batch and gives it the next serial; `batch` comes back empty (with
    // capacity to reuse). Never waits for the disk.
    std::uint64_t submit(std::vector<PrefChange>& batch);
    // Waits until every batch handed over so far was attempted, retrying one that failed
    // before. True when all of them are in the database.
    bool flush();

    std::uint64_t submittedSerial() const { return submitted_.load(std::memory_order_acquire); }
    std::uint64_t writtenSerial() const { return written_.load(std::memory_order_acquire); }
    void setWrittenListener(WrittenListener listener);

private:
    void run();
    static void keepNewest(std::vector<PrefChange>& batch);

    PrefsDatabase& db_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // new work or stop, for the writer
    std::condition_variable done_;  // an attempt finished, for flush
    std::vector<PrefChange> pending_;  // oldest first; guarded by mutex_
    std::uint64_t pendingSerial_ = 0;  // newest serial in pending_
    bool pendingMerged_ = false;  // pending_ may name a key more than once
    bool hasNew_ = false;  // pending_ holds something not yet attempted
    bool busy_ = false;  // a transaction is running
    bool stop_ = false;
    WrittenListener listener_;
    std::atomic<std::uint64_t> submitted_{0};
    std::atomic<std::uint64_t> written_{0};
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace eng
