#include "game/play/LevelTable.h"

namespace game {

const LevelSetup* LevelTable::find(int level) {
    static constexpr LevelSetup kTable[kLevels] = {
        // seconds, skybox, wins at the destination, collision count
        {130, 0, false, 0}, {130, 0, false, 2}, {130, 0, false, 2}, {140, 0, true, 2}, {140, 0, false, 2},
        {140, 1, true, 2},  {140, 1, false, 2}, {140, 2, true, 2},  {140, 2, false, 2}, {140, 3, true, 2},
    };
    if (level < 1 || level > kLevels) return nullptr;
    return &kTable[level - 1];
}

}  // namespace game
