#pragma once
// A digest of everything a replay must reproduce: each object's name, activity and local placement
// (position, rotation, scale) in tree order, each rigid body's velocities, the game state and the
// stored keys. One script run twice with one seed and frame time gives the same digest; numbers are
// taken bit for bit, so builds from different compilers may well differ from each other.

#include <cstdint>
#include <string>

namespace eng {
class Engine;
}

namespace app {

struct StateDigest {
    std::uint64_t hash = 0;  // 64-bit FNV-1a over the parts below
    int objects = 0;         // scene objects taken in (the active and the kept-across-scenes ones)
    int bodies = 0;          // rigid bodies among their components
    int stateFields = 0;     // game-state fields
    int keys = 0;            // stored keys

    // "0123456789abcdef (120 objects, 3 bodies, 9 state fields, 4 keys)"
    std::string describe() const;
};

StateDigest digestState(eng::Engine& engine);

}  // namespace app
