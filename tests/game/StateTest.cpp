/*
 * Checks which static game fields a reset clears and in what order the result keys reach the
 * preferences. The reset test walks the registry's fields by name, so a newly registered
 * StaticVariables field is covered at once and is expected to survive unless the table lists it.
 * The stored-key tests use an in-memory store that logs each write, because the final values alone
 * would not show the order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Preferences.h"
#include "engine/core/Registry.h"
#include "game/GameTypes.h"
#include "game/state/StaticVariables.h"
#include "game/state/StoredKeys.h"

namespace game::test {
namespace {

// Reset clears exactly these 39 fields, to these values; every other field keeps what it held.
const std::vector<std::pair<std::string, eng::FieldValue>> kAfterReset = {
    {"NoSideRotate", false}, {"soldierscount", 0}, {"animalcount1", 0}, {"charactercount", 0},
    {"CharacterCount", 0}, {"GameSuccess", false}, {"LevelEnd", false}, {"ExitNow", false},
    {"isSwim", false}, {"Score", 0}, {"TargetPoint", false}, {"Count", 0},
    {"mathclamp", true}, {"NoofAnimalsDied", 0}, {"LionAttack", false}, {"isHorseMoving", false},
    {"isHorseAnimatingJumporRearUp", false}, {"isStandAnimRunning", false}, {"Soldier", 0},
    {"Animals", 0}, {"AnimalCount", 0}, {"SoldierCount", 0}, {"MenCount", 0}, {"person", false},
    {"person1", false}, {"PivotChange", 0}, {"StartWalking", false}, {"SlowDown", false},
    {"iscolliding", false}, {"isPessengerEntering", false}, {"isPessengerLeaving", false},
    {"parkingcounter", 1}, {"runtimechildoffon", 0}, {"countforlevel", 0}, {"Parkingscounter", 0},
    {"coincount", 0}, {"collisioncount", 0}, {"iscomplete", false}, {"lossCause", 0},
};

// Registers the game types on each call, so that a test can run alone or first; the reset test
// calls this twice, so registration has to bear repeating.
std::vector<const eng::GlobalField*> stateFields() {
    registerGameTypes();
    std::vector<const eng::GlobalField*> out;
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    for (const eng::GlobalField* g : eng::Registry::get().globals())
        if (g->name.rfind("StaticVariables.", 0) == 0) out.push_back(g);
    return out;
}

TEST(State, ResetClearsThePerLevelFieldsAndKeepsTheRunWideOnes) {
    ASSERT_EQ(kAfterReset.size(), 39u);
    // Dirty every field with a value that is neither its initial nor its after-reset value.
    for (const eng::GlobalField* g : stateFields()) {
        std::string error;
        const bool isBool = g->kind == "bool";
        // These two start out true and are therefore dirtied with false, the other bools with true
        // and the integers with 7, a value the table never expects.
        const bool startsTrue = g->name == "StaticVariables.mathclamp" || g->name == "StaticVariables.soundsEnabled";
        ASSERT_TRUE(g->set(isBool ? eng::FieldValue(!startsTrue) : eng::FieldValue(7), error)) << g->name << error;
    }
    StaticVariables::reset();

    std::set<std::string> cleared;
    for (const auto& [field, value] : kAfterReset) {
        // Looked up by full name, so a table entry whose field has been renamed or removed stops
        // the test here.
        const eng::GlobalField* g = eng::Registry::get().global("StaticVariables." + field);
        ASSERT_NE(g, nullptr) << field;
        EXPECT_EQ(g->get(), value) << field;
        cleared.insert(g->name);
    }
    for (const eng::GlobalField* g : stateFields()) {
        if (cleared.count(g->name)) continue;
        // mathclamp needs no mention this time: it is in the table, so the line above has already
        // skipped it.
        const bool startsTrue = g->name == "StaticVariables.soundsEnabled";
        const eng::FieldValue dirty = g->kind == "bool" ? eng::FieldValue(!startsTrue) : eng::FieldValue(7);
        EXPECT_EQ(g->get(), dirty) << g->name << " must survive reset";
    }
    // Leave the process-wide state as a new run has it for the tests that follow.
    StaticVariables::LevelCounter = 1;
    StaticVariables::soundsEnabled = true;
    StaticVariables::selectedBus = 0;
    for (int level = 1; level <= 10; ++level) *StaticVariables::levelPlayedFlag(level) = 0;
}

// Records the order of writes, as the game-over screen would see them arrive.
class RecordingPrefs : public eng::MemoryPreferences {
public:
    std::vector<std::string> writes;
    // Logs the write as "key=value" and then stores it as usual, so reads still work. Only integer
    // writes are logged.
    void setInt(std::string_view key, std::int32_t value) override {
        writes.push_back(std::string(key) + "=" + std::to_string(value));
        MemoryPreferences::setInt(key, value);
    }
};

TEST(StoredKeys, StarGroupsAreWrittenTogetherInTheirFixedOrder) {
    using W = std::vector<std::string>;
    // The earned group is written first as 1 and the other two are then cleared, in an order that
    // depends on the count: for 1 ThreeStars comes last, for 2 and 3 OneStars does. Counts of 0
    // and 4 lie outside the range and must write nothing.
    const std::pair<int, W> cases[] = {
        {1, {"OneStars=1", "TwoStars=0", "ThreeStars=0"}},
        {2, {"TwoStars=1", "ThreeStars=0", "OneStars=0"}},
        {3, {"ThreeStars=1", "TwoStars=0", "OneStars=0"}},
        {0, {}},
        {4, {}},
    };
    for (const auto& [stars, want] : cases) {
        RecordingPrefs prefs;
        StoredKeys::writeStarGroup(prefs, stars);
        EXPECT_EQ(prefs.writes, want) << stars << " stars";
    }
}

TEST(StoredKeys, LevelResultIsClearedTimesUpFirst) {
    RecordingPrefs prefs;
    prefs.setInt("TimesUp", 2);
    prefs.setInt("LevelSuccess", 1);
    // Empties the log but not the store, so the set-up writes are not mistaken for those of
    // clearLevelResult().
    prefs.writes.clear();
    StoredKeys::clearLevelResult(prefs);
    EXPECT_EQ(prefs.writes, (std::vector<std::string>{"TimesUp=0", "LevelSuccess=0"}));
}

}  // namespace
}  // namespace game::test
