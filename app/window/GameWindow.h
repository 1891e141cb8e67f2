#pragma once
// The game's window: an SDL window with a GL ES 3 context, an engine with every system, and the
// frame loop. While the window is minimised or out of focus the loop holds: no frame runs, no
// time passes and sounds pause; on return the game goes on where it stopped.

#include <SDL.h>

#include <memory>
#include <string>

#include "app/window/FrameLog.h"
#include "app/window/WindowOptions.h"

namespace eng {
class Engine;
class GlUiRenderer;
}

namespace app {

class SdlInput;

class GameWindow {
public:
    explicit GameWindow(WindowOptions options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Opens the window and loads the first scene; false (with a message on stderr) on failure.
    bool open();
    // Runs until the window closes, the game quits or the frame budget is spent; the exit code.
    int run();

    // The application was paused (true) or resumed (false): sounds hold while paused.
    void onAppPaused(bool paused);

private:
    bool startScene();
    void handle(const SDL_Event& e);
    void resized();
    void toggleFullscreen();
    bool saveScreenshot();
    void writeFrameLog();
    bool saveScreenshot(const std::string& path);
    void saveNumberedScreenshot();

    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<SdlInput> input_;
    eng::GlUiRenderer* ui_ = nullptr;
    bool sdlStarted_ = false;
    bool imguiSdl_ = false;
    bool paused_ = false;
    bool minimised_ = false;
    bool unfocused_ = false;
    bool closing_ = false;
    bool vsync_ = false;
    FrameLog frameLog_;
    bool shotWanted_ = false;  // F12 was pressed
    int shots_ = 0;
};

}  // namespace app
