#include "app/window/GameWindow.h"

#include <GLES3/gl3.h>
#include <imgui_impl_sdl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

#include "app/common/Setup.h"
#include "app/window/SdlInput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/render/ExternalGlContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Services.h"
#include "engine/services/sandbox/SandboxStage.h"
#include "engine/services/sandbox/TestAdOverlay.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/backend/GlUiRenderer.h"
#include "game/kit/DevMenu.h"

namespace app {

GameWindow::GameWindow(WindowOptions options) : options_(std::move(options)) {}

GameWindow::~GameWindow() {
    if (engine_) engine_->sendQuit();
    // ImGui's SDL side ends first, inside the UI's ImGui context; then the UI's GL objects go
    // while the GL context still exists.
    if (imguiSdl_ && ui_) {
        ui_->painter().makeCurrent();
        ImGui_ImplSDL2_Shutdown();
    }
    engine_.reset();
    input_.reset();  // closes the game controllers while SDL still runs
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

bool GameWindow::open() {
    // Without a display SDL falls back to its offscreen driver and the game would run unseen:
    // only a run that asks for that gets it.
    if (options_.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (!options_.offscreen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
            std::cerr << "seachase: no display found (DISPLAY and WAYLAND_DISPLAY are not set); start it in a "
                         "desktop session, or pass --offscreen to run without one\n";
            return false;
        }
        std::cerr << "seachase: cannot start SDL: " << SDL_GetError() << "\n";
        return false;
    }
    sdlStarted_ = true;
    // A game controller is welcome but not needed: without the subsystem the keyboard still plays.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        std::cerr << "seachase: game controllers are not available: " << SDL_GetError() << "\n";
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool unseen = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (unseen && !options_.offscreen && !std::getenv("SDL_VIDEODRIVER")) {
        std::cerr << "seachase: no display found (SDL chose its '" << driver
                  << "' driver); start it in a desktop session, or pass --offscreen to run without one\n";
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Sea Chase", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, flags);
    if (!window_) {
        std::cerr << "seachase: cannot open a window: " << SDL_GetError() << "\n";
        return false;
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_ || SDL_GL_MakeCurrent(window_, gl_) != 0) {
        std::cerr << "seachase: no OpenGL ES 3.0 context: " << SDL_GetError() << "\n";
        return false;
    }
    vsync_ = SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() != 0;

    eng::EngineConfig cfg;
    cfg.dataFolder = options_.assets.empty() ? SEA_ASSET_DIR : options_.assets;
    // A data folder of its own (a test's) still finds the shipped fonts and generated assets.
    if (!options_.assets.empty()) cfg.extraDataFolders.push_back(SEA_ASSET_DIR);
    cfg.extraDataFolders.push_back(SEA_GENERATED_ASSET_DIR);
    cfg.headless = false;
    cfg.seed = options_.seed;
    engine_ = std::make_unique<eng::Engine>(cfg);
    input_ = std::make_unique<SdlInput>(window_, engine_->input());

    eng::Paths paths(cfg.dataFolder, eng::Paths::environment(options_.dataDir));
    eng::Log::get().openFile(paths.logFile());
    SetupOptions setup;
    setup.persistentFolder = paths.persistentDataFolder();
    setup.headless = false;
    // The renderer keeps its linked programs there from its first moment.
    engine_->setPersistentFolder(setup.persistentFolder);
    {
        SDL_Window* w = window_;
        SDL_GLContext g = gl_;
        auto ctx = std::make_unique<eng::ExternalGlContext>([w, g] { return SDL_GL_MakeCurrent(w, g) == 0; },
                                                            [w] { SDL_GL_SwapWindow(w); });
        ctx->setDrawableSize(engine_->input().screenWidth(), engine_->input().screenHeight());
        std::string error;
        auto render = eng::RenderSystem::createGl(*engine_, std::move(ctx), eng::ColourSpace::Gamma, &error);
        if (!render) {
            std::cerr << "seachase: the renderer did not start: " << error << "\n";
            return false;
        }
        engine_->addSystem(std::move(render));
    }
    installEngineSystems(*engine_, setup);
    registerContentTypes();
    // In the window the sandbox networks' full-screen ads wait for the player, who closes, skips or
    // watches them as on a phone; headless they end by themselves after their display time.
    if (eng::Services* services = eng::Services::of(*engine_); services && services->sandbox())
        services->sandbox()->setPresenter(engine_->addSystem(std::make_unique<eng::TestAdOverlay>(*engine_)));
    if (eng::Services* services = eng::Services::of(*engine_); services && !options_.promoUrl.empty())
        services->config().set("promo.descriptorUrl", options_.promoUrl);
    if (eng::Services* services = eng::Services::of(*engine_); services && options_.dev)
        services->config().set(game::DevMenu::kSetting, game::DevMenu::kOn);

    eng::UiSystem& ui = *engine_->system<eng::UiSystem>();
    auto renderer = std::make_unique<eng::GlUiRenderer>();
    ui_ = renderer.get();
    renderer->painter().makeCurrent();
    imguiSdl_ = ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
    renderer->setDefaultFont(ui.defaultFont());
    renderer->setFrameHook([] { ImGui_ImplSDL2_NewFrame(); });
    eng::Engine* engine = engine_.get();
    renderer->setAfterDraw([engine] {
        if (auto* r = eng::RenderSystem::of(*engine)) r->invalidateGpuState();
    });
    ui.setRenderer(std::move(renderer));
    return startScene();
}

bool GameWindow::startScene() {
    eng::Engine& e = *engine_;
    const bool haveList = e.loadBuildList();
    const std::string& s = options_.scene;
    bool ok = false;
    if (s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0) {
        ok = e.loadSceneFileNow(s);
    } else if (!s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); })) {
        ok = e.loadSceneNow(std::stoi(s));
    } else if (!s.empty()) {
        ok = e.loadSceneNow(s);
    } else {
        ok = haveList && e.loadSceneNow(0);
    }
    if (!ok) {
        std::cerr << "seachase: cannot start the scene '" << (s.empty() ? "build index 0" : s)
                  << "' (see the log above)\n";
        return false;
    }
    return true;
}

void GameWindow::onAppPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    eng::logInfo(paused ? "window: paused" : "window: resumed");
    if (paused) input_->releaseAll();
    if (auto* audio = engine_->system<eng::AudioSystem>()) audio->setPaused(paused);
}

void GameWindow::resized() {
    input_->refreshScreenSize();
    if (auto* r = eng::RenderSystem::of(*engine_))
        r->setScreenSize(engine_->input().screenWidth(), engine_->input().screenHeight());
}

void GameWindow::toggleFullscreen() {
    const bool on = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, on ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    resized();
}

void GameWindow::handle(const SDL_Event& e) {
    bool panelHasMouse = false, panelHasKeys = false;
    if (imguiSdl_ && ui_) {
        ui_->painter().makeCurrent();
        ImGui_ImplSDL2_ProcessEvent(&e);
        // An ImGui panel under the pointer, or one being typed into, keeps what it takes from the
        // game beneath: no click lands on a widget behind it and no typed letter steers the boat.
        const ImGuiIO& io = ImGui::GetIO();
        panelHasMouse = io.WantCaptureMouse;
        panelHasKeys = io.WantTextInput;
    }
    if (panelHasMouse && (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEWHEEL)) return;
    if (panelHasKeys && e.type == SDL_KEYDOWN) return;
    if (e.type == SDL_QUIT) {
        closing_ = true;
        return;
    }
    if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: unfocused_ = true; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: unfocused_ = false; break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: resized(); break;
            default: break;
        }
        onAppPaused(minimised_ || unfocused_);
        return;
    }
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
        toggleFullscreen();
        return;
    }
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && !e.key.repeat) {
        shotWanted_ = true;  // taken once the next frame is drawn
        return;
    }
    input_->handle(e);
}

bool GameWindow::saveScreenshot() { return saveScreenshot(options_.screenshot); }

// F12: the picture goes next to the game, numbered on from the last one of this run.
void GameWindow::saveNumberedScreenshot() {
    shotWanted_ = false;
    const std::string path = "seachase-" + std::to_string(++shots_) + ".png";
    if (saveScreenshot(path)) eng::logInfo("window: F12 picture saved as " + path);
}

bool GameWindow::saveScreenshot(const std::string& path) {
    if (auto* r = eng::RenderSystem::of(*engine_)) return r->saveScreenshot(path);
    const int w = engine_->input().screenWidth(), h = engine_->input().screenHeight();
    std::vector<unsigned char> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
        eng::logError("window: cannot write the screenshot '" + path + "'");
        return false;
    }
    eng::logInfo("window: screenshot written to " + path);
    return true;
}

void GameWindow::writeFrameLog() {
    if (options_.frameLog.empty()) return;
    eng::logInfo("window: " + FrameLog::describe(frameLog_.summary(options_.frameLogSkip), options_.frameLogSkip));
    if (!frameLog_.write(options_.frameLog, options_.frameLogSkip))
        eng::logError("window: cannot write the frame log '" + options_.frameLog + "'");
}

int GameWindow::run() {
    Uint64 last = SDL_GetPerformanceCounter();
    Uint64 frameStart = 0;  // the last frame's start and the time it took, for the frame log
    double frameWork = -1;
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    long frames = 0;
    while (!closing_ && !engine_->quitRequested()) {
        SDL_Event e;
        if (paused_) {
            // Held: wait for the window to come back without spinning; no time passes meanwhile.
            if (SDL_WaitEventTimeout(&e, 100)) handle(e);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        while (SDL_PollEvent(&e)) handle(e);
        if (paused_ || closing_) continue;
        const Uint64 now = SDL_GetPerformanceCounter();
        // A stall (a debugger, a slow load) counts as one long frame at most.
        const float dt = options_.frameTime > 0 ? options_.frameTime
                                                : static_cast<float>(std::min(0.1, static_cast<double>(now - last) / ticks));
        last = now;
        if (!options_.frameLog.empty() && frameWork >= 0)
            frameLog_.add(static_cast<double>(now - frameStart) / ticks * 1000.0, frameWork * 1000.0);
        frameStart = now;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, engine_->input().screenWidth(), engine_->input().screenHeight());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        engine_->frame(dt);
        ++frames;
        const bool last_frame = options_.frames > 0 && frames >= options_.frames;
        if ((last_frame || engine_->quitRequested()) && !options_.screenshot.empty()) saveScreenshot();
        if (shotWanted_) saveNumberedScreenshot();
        // The renderer shows the frame itself at the frame's end.
        if (!eng::RenderSystem::of(*engine_)) SDL_GL_SwapWindow(window_);
        frameWork = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks;
        if (last_frame) break;
        if (!vsync_) {
            // No vertical sync (a virtual display): hold about 60 frames a second anyway.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks;
            if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
        }
    }
    if (closing_ && !options_.screenshot.empty()) {
        // The last shown frame is gone with the swap: draw one more to keep.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        engine_->frame(0);
        saveScreenshot();
    }
    writeFrameLog();
    engine_->sendQuit();
    return 0;
}

}  // namespace app
