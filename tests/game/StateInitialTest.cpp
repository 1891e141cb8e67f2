#include <gtest/gtest.h>

#include <string>

#include "engine/core/Registry.h"
#include "game/GameTypes.h"

namespace game::test {
namespace {

// Every field of the game state at process start, as the headless runner sees it.
TEST(StateInitial, EveryFieldStartsFromItsInitialValue) {
    registerGameTypes();
    // Only these differ from zero / false.
    const std::pair<const char*, eng::FieldValue> nonZero[] = {
        {"LevelCounter", 1}, {"MaxLevels", 10}, {"AnimalId", 1}, {"mathclamp", true},
        {"CheetahId", 1},    {"soundsEnabled", true}, {"parkingcounter", 1},
    };
    int stateFields = 0;
    for (const eng::GlobalField* g : eng::Registry::get().globals()) {
        const std::string prefix = "StaticVariables.";
        if (g->name.rfind(prefix, 0) != 0) continue;
        ++stateFields;
        const std::string field = g->name.substr(prefix.size());
        eng::FieldValue want = g->kind == "bool" ? eng::FieldValue(false) : eng::FieldValue(0);
        for (const auto& [name, value] : nonZero)
            if (field == name) want = value;
        EXPECT_EQ(g->get(), want) << g->name;
    }
    EXPECT_EQ(stateFields, 60) << "the game state has 60 fields (the ten level flags counted one by one)";
}

}  // namespace
}  // namespace game::test
