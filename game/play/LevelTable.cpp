#include "game/play/LevelTable.h"

namespace game {

const LevelSetup* LevelTable::find(int level) {
    static constexpr LevelSetup kTable[kLevels] = {
        {130, 0}, {130, 0}, {130, 0}, {140, 0}, {140, 0},
        {140, 1}, {140, 1}, {140, 2}, {140, 2}, {140, 3},
    };
    if (level < 1 || level > kLevels) return nullptr;
    return &kTable[level - 1];
}

}  // namespace game
