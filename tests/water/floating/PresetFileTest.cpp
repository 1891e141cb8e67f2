/*
 * Exercises the whole path of a water preset: text in a file, the lines the surface holds in
 * presetDataArray, the surface's fields and material, and back to a fixed-width line. PresetSea
 * writes a file into a temporary folder and lets the surface read it; the tests then call the
 * PresetSave, PresetRename, PresetDelete and PresetLoad methods and compare the file's text, the
 * loaded lines and the log. Character offsets such as 604 are literal positions in the line, so a
 * change to the column layout has to be followed here by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/water/floating/HeightQueryWorld.h"
#include "water/PresetFile.h"
#include "water/PresetLine.h"

namespace water::test {

namespace {

// Binary mode keeps a carriage return and the final line feed as they stand, which the tests on
// exact file text depend on. A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A final line feed yields no extra element: "a\nb" and "a\nb\n" both give two lines. Tests that
// care about the end of the file therefore compare the text from readFile.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string l; std::getline(s, l, '\n');) out.push_back(l);
    return out;
}

// The shipped lines of one repository file.
std::vector<std::string> shipped(const char* file) {
    // SEA_SOURCE_DIR is joined to the path at compile time, so it has to be defined as a string
    // literal.
    return split(readFile(std::string(SEA_SOURCE_DIR "/assets/water/presets/") + file));
}

// A sea whose data folder is a fresh temporary one holding Resources/UNDALIA_PRESET_<name>.txt.
struct PresetSea {
    // Declared before the sea so that it is destroyed after it; the folder outlives the world that
    // reads from it.
    eng::test::TempFolder tmp;
    std::unique_ptr<HeightQueryWorld> sea;
    UndaliaObject* w = nullptr;
    std::string file;

    // The file has to be complete before the sea starts. The unnamed ofstream is destroyed at the
    // end of its statement, which flushes and closes it before the world is built on this folder.
    explicit PresetSea(const std::string& text, const std::string& name = "test") {
        std::filesystem::create_directories(tmp / "Resources");
        file = tmp / ("Resources/UNDALIA_PRESET_" + name + ".txt");
        std::ofstream(file, std::ios::binary) << text;
        SeaOptions o;
        o.dataFolder = tmp.path();
        sea = std::make_unique<HeightQueryWorld>(o);
        sea->settle();
        w = sea->surface;
        // Reads the preset file after the world has settled, so a test starts with the lines of
        // its text already in presetDataArray.
        w->PresetSetFile();
    }
    std::vector<std::string> lines() const { return split(readFile(file)); }
};

// A usable line named `name`, copied from a shipped preset.
std::string lineNamed(const std::string& name, int shippedIndex = 0) {
    // The at() call throws if the shipped file is missing or too short, so a broken fixture stops
    // here and does not produce a malformed line.
    const std::string base = shipped("UNDALIA_PRESET_ocean.txt").at(static_cast<size_t>(shippedIndex));
    // The new name is padded or cut to the width of the one it replaces; otherwise each later
    // column would shift.
    return PresetLine::normaliseName(name) + base.substr(PresetLine::kNameLength);
}

// Puts line feeds between lines but none after the last. A caller that wants a trailing one adds
// an empty last element.
std::string join(const std::vector<std::string>& lines) {
    std::string s;
    for (size_t i = 0; i < lines.size(); ++i) s += (i ? "\n" : "") + lines[i];
    return s;
}

}  // namespace

TEST(PresetLineTest, ValuesAreWrittenAtTheirWidthsAndClampedToWhatTheColumnsHold) {
    struct Num { float v; const char* text; };
    for (const Num n : {Num{90.0f / 360.0f, "00.250"}, Num{1, "01.000"}, Num{0, "00.000"}, Num{12.3456f, "12.346"},
                        Num{99.999f, "99.999"}, Num{100, "99.999"}, Num{-3, "00.000"}, Num{NAN, "00.000"},
                        Num{1e30f, "99.999"}, Num{INFINITY, "99.999"}, Num{-1e30f, "00.000"}, Num{-INFINITY, "00.000"}}) {
        // Exactly six characters and no terminator, which is why the string below is built with an
        // explicit length.
        char out[6];
        PresetLine::formatNumber(n.v, out);
        EXPECT_EQ(std::string(out, 6), n.text) << n.v;
    }
    struct Comp { float v; const char* text; };
    for (const Comp c : {Comp{1, "1.00"}, Comp{0.5f, "0.50"}, Comp{0.126f, "0.13"}, Comp{9.99f, "9.99"},
                         Comp{12, "9.99"}, Comp{-1, "0.00"}, Comp{1e30f, "9.99"}, Comp{INFINITY, "9.99"}}) {
        char out[4];
        PresetLine::formatComponent(c.v, out);
        EXPECT_EQ(std::string(out, 4), c.text) << c.v;
    }
    // Out-of-range values in every slot show that build clamps as the two format functions do: 20
    // becomes 9.99, -1 becomes 0.00 and 1234 becomes 99.999.
    PresetLine::Values v;
    v.colours.fill({20, -1, 0.5f, 1});
    v.numbers.fill(1234);
    const std::string line = PresetLine::build("a name far longer than twenty", v);
    ASSERT_EQ(line.size(), 803u);
    // Twenty characters of the name are kept, and the 21st is the separating space.
    EXPECT_EQ(line.substr(0, 21), "a name far longer th ");
    EXPECT_EQ(line.substr(21, 21), "(9.99,0.00,0.50,1.00)");
    // Number blocks are eight characters wide with their brackets. The one at 347 is four blocks
    // past the one at 315, and it stays zero although every number was filled with 1234.
    EXPECT_EQ(line.substr(347, 8), "(00.000)") << "reserved blocks stay zero";
    EXPECT_EQ(line.substr(795, 8), "(00.000)");
    EXPECT_EQ(line.substr(315, 8), "(99.999)");
    EXPECT_EQ(PresetLine::problem(line), nullptr);
}

// The direction is stored as a fraction of a full turn: 90 / 360 gives 00.250 in the file, and
// loading turns 0.25 back into 90 degrees. The debris switch is stored as 1 or 0.
TEST(PresetFileTest, FlowAndDebrisSwitchRoundTripThroughTheFile) {
    PresetSea p(lineNamed("first"));
    p.w->flow_dir_degrees = 90;
    p.w->enableUnderDebris = true;
    p.w->PresetSave("flow test");
    const std::vector<std::string> lines = p.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(684, 6), "00.250");
    EXPECT_EQ(lines[1].substr(604, 6), "01.000");

    // Only the exact value 1 switches the debris on.
    struct Row { const char* value; bool on; };
    for (const Row r : {Row{"01.000", true}, Row{"00.999", false}, Row{"02.000", false}, Row{"00.000", false}}) {
        std::string l = lines[1];
        l.replace(604, 6, r.value);
        // Puts the edited line straight into the loaded lines, so that PresetLoad is tested
        // without a second trip through the file.
        p.w->presetDataArray = {l};
        p.w->presetIndex = 0;
        // Both fields start at values the load has to change; a load that skipped them could not
        // pass.
        p.w->enableUnderDebris = !r.on;
        p.w->flow_dir_degrees = 0;
        p.w->PresetLoad();
        EXPECT_EQ(p.w->enableUnderDebris, r.on) << r.value;
        EXPECT_FLOAT_EQ(p.w->flow_dir_degrees, 90.0f);
    }
}

TEST(PresetFileTest, LongNamesAreCutAndAnEmptyNameIsNumberedAfterTheLines) {
    PresetSea p(join({lineNamed("one"), lineNamed("two"), lineNamed("three")}));
    p.w->PresetSave("");
    std::vector<std::string> lines = p.lines();
    ASSERT_EQ(lines.size(), 4u);
    // Three lines were loaded and the number given is 5. The name with its number is 17 characters
    // long, so three spaces fill the column.
    EXPECT_EQ(lines[3].substr(0, 20), "my custom preset5   ");

    const std::string longName = "a preset name of 25 chars";
    ASSERT_EQ(longName.size(), 25u);
    p.w->PresetSave(longName);
    // The second save has to cut the name before looking for it. Comparing all 25 characters with
    // the stored 20 would find no match and append a duplicate.
    p.w->PresetSave(longName);
    lines = p.lines();
    ASSERT_EQ(lines.size(), 5u) << "the second save replaced the first";
    // The 20th character of the name is itself a space, hence two spaces: one from the name and
    // one separator.
    EXPECT_EQ(lines[4].substr(0, 21), "a preset name of 25  ");
}

// Duplicate names are allowed in a file, and the operations treat them differently: a save touches
// the first match, while a rename or delete takes all of them.
TEST(PresetFileTest, SaveReplacesTheFirstOfANameRenameAndDeleteTakeEveryOne) {
    PresetSea p(join({lineNamed("twin", 0), lineNamed("other", 1), lineNamed("twin", 2)}));
    p.w->colorSurfHigh = {0.11f, 0.22f, 0.33f, 1};
    p.sea->frames(1);  // the late update puts it on the material
    eng::LogCapture log;
    p.w->PresetSave("twin");
    std::vector<std::string> lines = p.lines();
    ASSERT_EQ(lines.size(), 3u);
    // Colour blocks are 21 characters wide and start at 21, so colour 1 begins at 21 + 21 = 42.
    EXPECT_EQ(lines[0].substr(42, 21), "(0.11,0.22,0.33,1.00)") << "colours 1 to 9 come from the material";
    EXPECT_EQ(lines[2], lineNamed("twin", 2)) << "only the first is replaced";
    EXPECT_EQ(p.w->presetDataArray[0], lines[0]) << "the replaced line is already loaded";
    EXPECT_EQ(log.count("Preset 'my custom preset' has been saved!"), 1);

    p.w->PresetRename("twin", "pair");
    lines = p.lines();
    EXPECT_EQ(lines[0].substr(0, 20), PresetLine::normaliseName("pair"));
    EXPECT_EQ(lines[2].substr(0, 20), PresetLine::normaliseName("pair"));
    // The rename changes the 20 name characters only; the values of the third line stay as they
    // were.
    EXPECT_EQ(lines[2].substr(20), lineNamed("twin", 2).substr(20));
    EXPECT_EQ(log.count("Preset 'twin' has been renamed to pair!"), 1);

    p.w->PresetDelete("pair");
    // Both lines around "other" are gone, and so are their line feeds: the file is exactly that
    // one line.
    EXPECT_EQ(readFile(p.file), lineNamed("other", 1));
    EXPECT_EQ(p.w->presetOptions, std::vector<std::string>{"other"});
    EXPECT_EQ(log.count("Preset 'pair' has been deleted!"), 1);
}

TEST(PresetFileTest, DeletingTheLastLineLeavesThePreviousOneWithoutALineFeed) {
    PresetSea p(join({lineNamed("keep"), lineNamed("also kept"), lineNamed("drop")}));
    p.w->PresetDelete("drop");
    // Compares the raw text because split would hide a line feed left at the end.
    const std::string text = readFile(p.file);
    EXPECT_EQ(text, lineNamed("keep") + "\n" + lineNamed("also kept"));
    EXPECT_EQ(p.w->presetDataArray.size(), 2u);
}

TEST(PresetFileTest, LinesThatCannotBeUsedAreSkippedWithTheirLineNumberAndKeptInTheFile) {
    std::string badNumber = lineNamed("bad number");
    // Spoils one digit but leaves the decimal point in its column and the line at its full length,
    // so that only the number check can reject it.
    badNumber.replace(565, 3, "x.1");
    // One line for each way to fail: cut to 400 characters, one character too long through the
    // carriage return, a bad digit, and empty at the end.
    const std::vector<std::string> raw = {lineNamed("good one"), lineNamed("short").substr(0, 400),
                                          lineNamed("windows") + "\r", badNumber, lineNamed("good two"), ""};
    std::string text = join(raw);  // ends in a line feed: an empty last line
    // The capture has to exist before the sea, because the PresetSea constructor already reads the
    // file and logs the skipped lines.
    eng::LogCapture log;
    PresetSea p(text);
    EXPECT_EQ(p.w->presetOptions, (std::vector<std::string>{"good one", "good two"}));
    for (int line : {2, 3, 4, 6})
        EXPECT_EQ(log.count("line " + std::to_string(line) + " ", true), 1) << "line " << line;
    // The total of four shows that neither usable line was reported and that no line was reported
    // twice.
    EXPECT_EQ(log.count("UNDALIA_PRESET_test.txt' line", true), 4);

    // Among the loaded lines "good two" is second, but in the file it is fifth. The save has to
    // find its place in the file without counting on the loaded index.
    p.w->PresetSave("good two");
    const std::vector<std::string> after = p.lines();
    ASSERT_EQ(after.size(), 5u) << "only the empty line is gone";
    EXPECT_EQ(after[1], raw[1]);
    EXPECT_EQ(after[2], raw[2]);
    EXPECT_EQ(after[3], raw[3]);
}

TEST(PresetFileTest, AMissingFolderOrFileLogsAndChangesNothing) {
    PresetSea p(lineNamed("only"));
    // Differs from what the file holds, so a failed read that cleared or replaced the loaded lines
    // would show.
    p.w->presetDataArray = {lineNamed("in memory")};
    {
        eng::LogCapture log;
        p.w->presetFile = "UNDALIA_PRESET_absent.txt";
        p.w->PresetGetData();
        EXPECT_EQ(log.count("cannot be read", true), 1);
        EXPECT_EQ(p.w->presetDataArray.size(), 1u);
    }
    {
        eng::LogCapture log;
        p.w->baseDir = "NoSuchFolder/";
        p.w->presetsLoaded = false;
        p.w->PresetSave("x");
        EXPECT_EQ(log.count("no preset files", true), 1);
        EXPECT_EQ(p.w->presetOptions, std::vector<std::string>{"only"}) << "what the first read gave";
        // A failed save must not create the folder it was pointed at.
        EXPECT_FALSE(std::filesystem::exists(p.tmp / "NoSuchFolder"));
    }
}

// presetUseIndex holds the applied index plus one, with 0 for none: loading index 3 gives 4, and
// index -1 gives 0.
TEST(PresetFileTest, LoadAppliesTheLineAtTheIndexOrTheLastOneAndNothingForMinusOne) {
    const std::vector<std::string> ocean = shipped("UNDALIA_PRESET_ocean.txt");
    HeightQueryWorld sea;
    sea.settle();
    UndaliaObject& w = *sea.surface;
    w.presetDataArray = ocean;

    w.presetIndex = -1;
    w.presetUseIndex = 7;
    w.waveHeight = 42;
    w.PresetLoad();
    EXPECT_EQ(w.presetUseIndex, 0);
    EXPECT_EQ(w.waveHeight, 42) << "nothing applied";

    w.presetIndex = 3;
    // These two values differ from the 1.0 and 0 stored in the line, so a load that applied them
    // would be noticed.
    w.overallScale = 1.5f;
    w.typeIndex = 1;
    w.PresetLoad();
    EXPECT_EQ(w.presetUseIndex, 4);
    EXPECT_FLOAT_EQ(w.waveHeight, w.PresetGetFloat(3, "_WaveHeight"));
    EXPECT_EQ(w.colorSurfHigh, w.PresetGetColor(3, "_HighColor"));
    EXPECT_EQ(w.underwaterColor, w.PresetGetColor(3, "_UnderwaterColor"));
    // The load sets the material itself; no frame has run since the call.
    EXPECT_EQ(sea.renderer->sharedMaterial()->getColour("_UnderColor"), w.underwaterColor);
    EXPECT_EQ(w.overallScale, 1.5f) << "written but not applied";
    EXPECT_EQ(w.typeIndex, 1);
    EXPECT_FLOAT_EQ(w.PresetGetFloat(3, "_MasterScale"), 1.0f);
    EXPECT_FLOAT_EQ(w.PresetGetFloat(3, "_TypeIndex"), 0.0f);

    EXPECT_EQ(w.PresetGetColor(99, "_HighColor"), w.PresetGetColor(7, "_HighColor")) << "past the end: the last line";
    // An unknown key gives opaque black for a colour and zero for a number; an empty list of lines
    // gives the same black.
    EXPECT_EQ(w.PresetGetColor(0, "_NoSuchKey"), eng::Colour(0, 0, 0, 1));
    EXPECT_EQ(w.PresetGetFloat(0, "_NoSuchKey"), 0.0f);
    w.presetDataArray.clear();
    EXPECT_EQ(w.PresetGetColor(0, "_HighColor"), eng::Colour(0, 0, 0, 1));
    w.presetIndex = 0;
    w.waveHeight = 42;
    w.PresetLoad();  // no lines: nothing, no crash
    EXPECT_EQ(w.waveHeight, 42);
}

TEST(PresetFileTest, DemoPresetsComeFromTheirShippedFilesAndIndices) {
    HeightQueryWorld sea;
    // Set before the world settles, so that the shipped presets are already enabled when the
    // surface starts.
    sea.module->includePresetsInBuild = true;
    sea.settle();
    UndaliaObject& w = *sea.surface;
    w.PresetSetFileBuild();  // file 0 is in use at start
    ASSERT_EQ(w.presetDataArray.size(), 8u);
    struct Row { int file; int preset; const char* name; };
    // The last row repeats the first, to show that returning to a file and preset used earlier
    // gives the same colour again.
    const Row demo[] = {{1, 0, "clear blue"}, {1, 1, "deep dark wave"}, {1, 3, "caribbean blue"},
                        {0, 6, "thick mud"},  {0, 7, "swimming pool"},  {1, 0, "clear blue"}};
    std::vector<eng::Colour> crests;
    for (const Row& r : demo) {
        w.UndaliaSetPreset(r.file, r.preset);
        EXPECT_EQ(w.presetFileUseIndex, r.file);
        EXPECT_EQ(w.presetIndex, r.preset);
        EXPECT_EQ(w.presetOptions.at(static_cast<size_t>(r.preset)), r.name);
        EXPECT_EQ(w.presetUseIndex, r.preset + 1);
        EXPECT_EQ(w.colorSurfHigh, w.PresetGetColor(r.preset, "_HighColor"));
        crests.push_back(w.colorSurfHigh);
    }
    // Compares the first five rows pairwise; the sixth is left out because it must equal the
    // first.
    for (size_t i = 0; i < 5; ++i)
        for (size_t j = i + 1; j < 5; ++j) EXPECT_NE(crests[i], crests[j]) << demo[i].name << " / " << demo[j].name;
    EXPECT_EQ(crests[5], crests[0]);

    // The indices are tested against the lines loaded before the call.
    w.presetDataArray.resize(2);
    // File 1 is in use here, so the file does change to 0 while the preset 6 is refused. The index
    // was already 0 from the last row of the loop.
    w.UndaliaSetPreset(0, 6);
    EXPECT_EQ(w.presetFileUseIndex, 0);
    EXPECT_EQ(w.presetIndex, 0) << "6 was not below the 2 lines loaded";
}

TEST(PresetFileTest, EveryShippedPresetLoadsSavesAndReloadsToTheSameLine) {
    for (const char* file : {"UNDALIA_PRESET_inland.txt", "UNDALIA_PRESET_ocean.txt"}) {
        const std::vector<std::string> lines = shipped(file);
        ASSERT_GE(lines.size(), 8u) << file;
        for (size_t i = 0; i < lines.size(); ++i) {
            ASSERT_EQ(PresetLine::problem(lines[i]), nullptr) << file << " line " << i + 1;
            // A new sea for each line, so that the file holds one placeholder and the saved preset
            // is always appended as the second line.
            PresetSea p(lineNamed("placeholder"));
            UndaliaObject& w = *p.w;
            w.presetDataArray = lines;
            w.presetIndex = static_cast<int>(i);
            w.PresetLoad();
            // Written but never applied: the surface keeps its own.
            w.typeIndex = static_cast<int>(w.PresetGetFloat(w.presetIndex, "_TypeIndex"));
            w.overallScale = w.PresetGetFloat(w.presetIndex, "_MasterScale");
            // No frame is needed before this save although colours are read from the material,
            // because the load has already put them there.
            w.PresetSave(PresetLine::displayName(lines[i]));
            const std::vector<std::string> saved = p.lines();
            ASSERT_EQ(saved.size(), 2u);
            EXPECT_EQ(saved[1], lines[i]) << file << " line " << i + 1;
        }
    }
}

// A line feed inside a name would split one preset into two broken lines, so such names are
// refused before the file is touched.
TEST(PresetFileTest, NamesWithControlCharactersAreRefusedAndTheFileKept) {
    PresetSea p(join({lineNamed("keep"), lineNamed("other", 1)}));
    const std::string before = readFile(p.file);
    // The explicit length 5 keeps the zero byte and the x after it; without it the string would
    // end at "nul".
    for (const std::string& bad : {std::string("two\nlines"), std::string("tab\there"), std::string("cr\r"),
                                  std::string("nul\0x", 5), std::string("del\x7f")}) {
        eng::LogCapture log;
        EXPECT_FALSE(p.w->PresetSave(bad)) << bad;
        EXPECT_FALSE(p.w->PresetRename("keep", bad)) << bad;
        // One message from the save and one from the rename.
        EXPECT_EQ(log.count("holds a control character", true), 2) << bad;
        EXPECT_EQ(log.count("has been saved", true), 0) << bad;
        EXPECT_EQ(readFile(p.file), before) << bad;
    }
    EXPECT_TRUE(p.w->PresetSave("fine name"));
    EXPECT_TRUE(p.w->PresetRename("fine name", "finer name"));
    EXPECT_EQ(p.lines().size(), 3u);
}

}  // namespace water::test
