// The game window under a virtual X display: a real mouse click (xdotool) on a scene's button
// runs its handler, which shows a text that the window's last frame then holds. Skips where
// Xvfb or xdotool is missing, or where the game's program cannot be started.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/ChildProgram.h"

namespace {

bool have(const char* tool) { return std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) == 0; }

TEST(WindowClick, XdotoolClickRunsTheButtonHandler) {
    if (!have("xvfb-run") || !have("xdotool")) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    // The script starts the window from a shell, which cannot start a program built for another
    // machine unless it is told the emulator or the kernel knows one.
    const std::string program = eng::test::buildProgramCommand(SEACHASE_EXE);
    if (const int status = std::system((program + " --help > /dev/null 2>&1").c_str());
        !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        GTEST_SKIP() << program << " does not start here (the shell's status " << WEXITSTATUS(status)
                     << "; 126 is a program for another machine, 127 a missing one)";
    const std::filesystem::path work = std::filesystem::path(SEA_BINARY_DIR) / "window_click";
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    const std::string shot = (work / "last.png").string();
    // An emulated window draws its frames many times more slowly.
    const std::string slowdown = eng::test::emulator().empty() ? "" : "WINDOW_CLICK_SLOWDOWN=10 ";
    const std::string cmd = slowdown + "xvfb-run -a -s '-screen 0 1024x768x24' " + SEA_SOURCE_DIR +
                            "/tests/engine/ui/window_click.sh " + SEA_SOURCE_DIR + "/tests/engine/ui/data " + shot +
                            " " + work.string() + " " + program;
    const int rc = std::system(cmd.c_str());
    std::ifstream logFile(work / "window.log");
    std::stringstream log;
    log << logFile.rdbuf();
    ASSERT_EQ(rc, 0) << log.str();
    EXPECT_NE(log.str().find("scene loaded: Click"), std::string::npos) << log.str();

    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << "no screenshot; log:\n" << log.str();
    ASSERT_EQ(w, 400);
    ASSERT_EQ(h, 240);
    // "clicked" in white across the top 80 rows; before the click they are black.
    int white = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = px + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            white += p[0] > 200 && p[1] > 200 && p[2] > 200;
        }
    // The button itself still shows below.
    const unsigned char* b = px + (static_cast<size_t>(170) * static_cast<size_t>(w) + 120) * 4;
    EXPECT_GT(b[0], 200);
    EXPECT_LT(b[1], 60);
    stbi_image_free(px);
    EXPECT_GT(white, 100) << "the handler's text did not show; log:\n" << log.str();
}

}  // namespace
