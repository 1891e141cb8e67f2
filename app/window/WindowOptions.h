#pragma once
// The game window's command line.

#include <cstdint>
#include <string>

namespace app {

struct WindowOptions {
    bool fullscreen = false;
    bool offscreen = false;  // --offscreen: no window on a display, SDL's offscreen driver (scripted pictures)
    int width = 1280;   // window pixels, >= 64
    int height = 768;   // window pixels, >= 64
    std::string assets;  // shipped data folder; empty: the build's assets
    std::string dataDir;  // the device's data folder (--data-dir); empty: the usual place
    std::uint32_t seed = 12345;
    std::string scene;  // name, build index, or a .json file under the data folder; empty: index 0
    long frames = -1;  // quit after this many frames; < 0: run until closed
    std::string screenshot;  // PNG written at quit; empty: none
    std::string frameLog;  // per-frame times written here at quit (--frame-log); empty: none
    long frameLogSkip = 60;  // frames left out of the frame log's summary while the scene warms up
    float frameTime = 0;  // seconds of game time a frame (--frame-time); 0: the real time passed
    std::string promoUrl;  // the promotion descriptor's location (--promo-url); empty: the build's
    bool dev = false;  // --dev: the menu shows the testers' entry to the ad test panel
    bool help = false;
};

extern const char* const kWindowUsage;

// False with error set for an unknown option or a bad value.
bool parseWindowOptions(int argc, char** argv, WindowOptions& out, std::string& error);

}  // namespace app
