#pragma once
// An engine configuration that reads the shipped data folder and the build's generated assets,
// as the game does: what a benchmark measures is the content a player gets.

#include <string>

#include "engine/core/Engine.h"

namespace bench {

inline eng::EngineConfig shippedAssets() {
    eng::EngineConfig c;
    c.dataFolder = std::string(SEA_SOURCE_DIR) + "/assets";
    c.extraDataFolders = {std::string(SEA_BINARY_DIR) + "/assets"};
    return c;
}

}  // namespace bench
