#pragma once
// Every model of the play scene, by file name: the player's three boats, the fisherman's body
// parts and his tackle, the fish and the dolphin, rocks, drifting fishing boats, markers, props
// and the land.

#include <functional>
#include <string>
#include <vector>

#include "tools/meshgen/MeshBuilder.h"

namespace meshgen {

struct Model {
    std::string name;         // file stem: "<name>.mesh"
    std::string description;  // first comment line of the file
    std::function<MeshBuilder()> make;
};

std::vector<Model> allModels();
// The harbour runs' models (HarbourModels.cpp); allModels() includes them.
std::vector<Model> harbourModels();
// The quay, beach and reef levels' models (traffic, quays, roads, the beach, coral), part of allModels.
std::vector<Model> shoreModels();

}  // namespace meshgen
