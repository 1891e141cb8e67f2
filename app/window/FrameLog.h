#pragma once
// Frame times of a window run, for measuring how the game holds its frame rate on a given
// machine: each frame's interval (start to next start, what the player sees) and the time spent
// on the frame itself (start to after the picture is shown, without the wait that holds 60
// frames a second). Written at quit as text, one frame a line, with a summary.

#include <string>
#include <vector>

namespace app {

class FrameLog {
public:
    void add(double intervalMs, double workMs);

    struct Summary {
        long frames = 0;       // frames counted (after the skipped ones)
        double fps = 0;        // frames per second over the counted intervals
        double p95Ms = 0;      // 95th percentile interval, milliseconds
        double workP95Ms = 0;  // 95th percentile of the time spent on a frame, milliseconds
        double workMeanMs = 0;
    };
    // The first skip frames are left out: the scene's first frames load and compile.
    Summary summary(long skip) const;

    // One line a frame ("index interval_ms work_ms"), the summary as a comment first. False when
    // the file cannot be written.
    bool write(const std::string& path, long skip) const;

    static std::string describe(const Summary& s, long skip);

private:
    std::vector<double> interval_, work_;
};

}  // namespace app
