/*
 * Collects two parallel series of frame times and reduces them to rates and percentiles. add()
 * appends to both at once, so one index means the same frame in each, and summary() and write()
 * rely on that.
 */
#include "app/window/FrameLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace app {

namespace {

// Nearest-rank percentile: the smallest value with at least p of the values at or below it.
double percentile(std::vector<double> v, double p) {
    // v is a copy, so sorting leaves the caller's frame order alone.
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Ranks count from 1: ten values at p 0.95 give ceil(9.5) = 10, hence index 9, the largest.
    const auto rank = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())));
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

}  // namespace

void FrameLog::add(double intervalMs, double workMs) {
    interval_.push_back(intervalMs);
    work_.push_back(workMs);
}

FrameLog::Summary FrameLog::summary(long skip) const {
    Summary s;
    // A negative skip counts as 0, and one past the end leaves nothing, which returns the zeroed
    // summary before any division.
    const size_t from = std::min(interval_.size(), static_cast<size_t>(std::max(skip, 0L)));
    const std::vector<double> in(interval_.begin() + static_cast<std::ptrdiff_t>(from), interval_.end());
    const std::vector<double> wk(work_.begin() + static_cast<std::ptrdiff_t>(from), work_.end());
    s.frames = static_cast<long>(in.size());
    if (in.empty()) return s;
    double total = 0, workTotal = 0;
    for (double v : in) total += v;
    for (double v : wk) workTotal += v;
    // Frames over total time, not a mean of rates: 10 ms and 30 ms give 2000 / 40 = 50.
    s.fps = total > 0 ? 1000.0 * static_cast<double>(in.size()) / total : 0;
    s.p95Ms = percentile(in, 0.95);
    s.workP95Ms = percentile(wk, 0.95);
    s.workMeanMs = workTotal / static_cast<double>(wk.size());
    return s;
}

std::string FrameLog::describe(const Summary& s, long skip) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "%ld frames after the first %ld: %.1f fps, 95th percentile %.2f ms; spent on a frame %.2f ms mean, "
                  "%.2f ms 95th percentile",
                  s.frames, skip, s.fps, s.p95Ms, s.workMeanMs, s.workP95Ms);
    return line;
}

bool FrameLog::write(const std::string& path, long skip) const {
    std::ofstream out(path, std::ios::trunc);
    if (!out) return false;
    out << "# " << describe(summary(skip), skip) << "\n# frame interval_ms work_ms\n";
    char line[64];
    // Skipped frames are written too; skip affects only the summary line.
    for (size_t i = 0; i < interval_.size(); ++i) {
        std::snprintf(line, sizeof line, "%zu %.3f %.3f\n", i, interval_[i], work_[i]);
        out << line;
    }
    // Flushing first lets a failed write show in the stream state returned below.
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace app
