#pragma once
// The interface pictures of the game's screens, each painted from shapes at the size the screens
// show it at (at twice the 800 × 480 layout units, so that a large phone stays sharp).

#include <string>
#include <vector>

#include "tools/uigen/Raster.h"

namespace uigen {

struct Picture {
    std::string name;  // file name under textures/ui
    Canvas canvas;
};

std::vector<Picture> paintAll();

}  // namespace uigen
