/*
 * Reads the command line into a WindowOptions and holds the help text. parseWindowOptions() walks
 * the arguments once from left to right, and options that take a value consume the argument after
 * them. Numbers and the web address are checked on the spot, while folders, files and the scene
 * are stored as typed. The first bad argument ends the walk with a message in error.
 */
#include "app/window/WindowOptions.h"

#include "engine/net/WebRequest.h"

#include <cstdlib>

namespace app {

// The defaults quoted here are typed by hand, while the real ones are the initialisers in
// WindowOptions; change both together.
const char* const kWindowUsage =
    "usage: seachase [options]\n"
    "  --fullscreen             fill the screen (F11 switches while running; F12 saves a picture)\n"
    "  --offscreen              run without a display, on SDL's offscreen driver (scripted runs)\n"
    "  --width <pixels>         window width (default 1280)\n"
    "  --height <pixels>        window height (default 768)\n"
    "  --assets <folder>        shipped data folder (default: the build's assets)\n"
    "  --data-dir <folder>      the device's data folder: preferences and caches\n"
    "  --seed <n>               seed of the random source (default 12345)\n"
    "  --scene <name|index>     scene to start with (default: build index 0); a path ending in\n"
    "                           .json loads that file from the data folder\n"
    "  --frames <n>             quit after n frames (scripted runs)\n"
    "  --screenshot <file>      write the last frame as a PNG at quit\n"
    "  --frame-log <file>       write each frame's time at quit (milliseconds between frame starts,\n"
    "                           and spent on the frame itself) with a summary line in the log\n"
    "  --frame-log-skip <n>     frames the summary leaves out while the scene warms up (default 60)\n"
    "  --frame-time <seconds>   each frame advances the game by this much, whatever time passed\n"
    "                           (repeatable pictures); default: the real time\n"
    "  --promo-url <url>        where the more-apps page fetches its list of our other apps\n"
    "                           (default: the build's setting; scripts/promo-server serves one)\n"
    "  --dev                    tester tools: the main menu shows an entry to the ad test panel\n"
    "  --help                   this text\n";

namespace {

// True when strtol consumed the whole string: "12" passes, "12x" stops at the x and fails. The
// empty string needs its own test, because its end is also its terminator. out is written even on
// failure, so callers look at it after a true result.
bool number(const std::string& s, long& out) {
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, 10);
    return !s.empty() && end && *end == 0;
}

}  // namespace

// Starts at 1 because argv[0] is the program. A repeated option overwrites the earlier value. out
// is filled along the way, so after a false return it still holds the options read before the bad
// one. --help does not stop the walk, and an error after it still returns false.
bool parseWindowOptions(int argc, char** argv, WindowOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        std::string v;
        // Takes the next argument whatever it looks like, so "--scene --dev" asks for a scene
        // called "--dev". Advancing i here keeps the loop from reading the value as an option of
        // its own.
        auto value = [&]() {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        long n = 0;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a == "--offscreen") {
            out.offscreen = true;
        } else if (a == "--dev") {
            out.dev = true;
        } else if (a == "--width" || a == "--height") {
            if (!value()) return false;
            // The conversion is tested first, so the range check sees a converted number. The
            // limits also make the cast to int lossless.
            if (!number(v, n) || n < 64 || n > 16384) {
                error = a + " must be a whole number of pixels from 64 to 16384";
                return false;
            }
            (a == "--width" ? out.width : out.height) = static_cast<int>(n);
        } else if (a == "--assets") {
            if (!value()) return false;
            out.assets = v;
        } else if (a == "--data-dir") {
            if (!value()) return false;
            out.dataDir = v;
        } else if (a == "--seed") {
            if (!value()) return false;
            if (!number(v, n) || n < 0) {
                error = "--seed must be a whole number >= 0";
                return false;
            }
            out.seed = static_cast<std::uint32_t>(n);
        } else if (a == "--scene") {
            // Name, index and .json path are not told apart here; the text goes on as it is.
            if (!value()) return false;
            out.scene = v;
        } else if (a == "--frames") {
            if (!value()) return false;
            // The default of -1, run until closed, can't be typed; it is had by leaving the option
            // out.
            if (!number(v, n) || n < 1) {
                error = "--frames must be a whole number >= 1";
                return false;
            }
            out.frames = n;
        } else if (a == "--screenshot") {
            if (!value()) return false;
            out.screenshot = v;
        } else if (a == "--frame-log") {
            if (!value()) return false;
            out.frameLog = v;
        } else if (a == "--frame-time") {
            if (!value()) return false;
            char* end = nullptr;
            const double t = std::strtod(v.c_str(), &end);
            // strtod also accepts "nan" and "inf". Writing !(t > 0) instead of t <= 0 turns NaN
            // away, since comparisons with NaN are false, and t > 1 stops infinity. Zero is
            // refused too, as 0 in frameTime means real time. So 0.02 passes, while 0 and 1.5
            // fail.
            if (v.empty() || !end || *end != 0 || !(t > 0) || t > 1) {
                error = "--frame-time must be seconds above 0, at most 1";
                return false;
            }
            out.frameTime = static_cast<float>(t);
        } else if (a == "--frame-log-skip") {
            if (!value()) return false;
            // Unlike --frames, 0 is allowed here and leaves no frame out of the summary.
            if (!number(v, n) || n < 0) {
                error = "--frame-log-skip must be a whole number >= 0";
                return false;
            }
            out.frameLogSkip = n;
        } else if (a == "--promo-url") {
            if (!value()) return false;
            if (!eng::isWebUrl(v)) {
                error = "--promo-url must be an http:// or https:// address";
                return false;
            }
            out.promoUrl = v;
        } else {
            // Bare words end here as well, and so does "--width=800", because a value has to be a
            // separate argument.
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

}  // namespace app
