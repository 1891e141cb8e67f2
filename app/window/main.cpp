// The game: a window over the engine with every system, starting at build index 0.

#include <iostream>

#include "app/window/GameWindow.h"
#include "app/window/WindowOptions.h"

int main(int argc, char** argv) {
    app::WindowOptions options;
    std::string error;
    if (!app::parseWindowOptions(argc, argv, options, error)) {
        std::cerr << "seachase: " << error << "\n" << app::kWindowUsage;
        return 2;
    }
    if (options.help) {
        std::cout << app::kWindowUsage;
        return 0;
    }
    app::GameWindow window(options);
    if (!window.open()) return 1;
    return window.run();
}
