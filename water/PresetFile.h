#pragma once
// Named water presets for a surface: reading preset lines from the shipped repository (the
// library's presetRepository) or from a preset file in the data folder, applying one to the
// surface, looking single values up, and saving, renaming and deleting presets in the file.
//
// Whatever the source, the lines end up in the surface's presetDataArray; everything that applies
// or blends presets reads only that list. A line that cannot be used (too short, a carriage
// return, a column that does not parse, an empty line) is left out on reading with one log line
// naming the file and line; save, rename and delete write such lines back untouched, and write
// the file through a temporary file so that a failed write leaves it as it was.
//
// Files in the preset folder: <data folder>/<baseDir>/UNDALIA_PRESET_<short name>.txt, one line
// per preset, separated by "\n", with none after the last. The data folder of these files is the
// device's persistent data folder when the engine has one (the shipped data cannot be written on
// a phone), else the shipped data folder.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Maths.h"
#include "water/PresetLine.h"

namespace water {

class UndaliaObject;

class PresetFile {
public:
    // ---- Shipped presets ---------------------------------------------------------------------
    // Chooses a repository file and a preset in it (each only when below the number of lines
    // loaded now), then reads the file, runs the preset update and applies the preset.
    static void UndaliaSetPreset(UndaliaObject& w, int fileIndex, int useIndex);
    // The repository text at presetFileIndex becomes the preset file, and is read.
    static void PresetSetFileBuild(UndaliaObject& w);
    // Reads the lines of the repository text named presetFile.
    static void PresetGetDataBuild(UndaliaObject& w);

    // ---- Preset files in the data folder -----------------------------------------------------
    // Lists the preset folder, picks the file at presetFileIndex and reads it; false (with a log
    // line) when there is no such file.
    static bool PresetSetFile(UndaliaObject& w);
    // Reads the preset file at its full path; false (with a log line) when it cannot be read.
    static bool PresetGetData(UndaliaObject& w);
    // Save and rename answer whether the file now holds the preset. A name with a control
    // character (a line break would split the line) is refused with one log line.
    static bool PresetSave(UndaliaObject& w, const std::string& useName);
    static bool PresetRename(UndaliaObject& w, const std::string& oldName, const std::string& newName);
    static void PresetDelete(UndaliaObject& w, const std::string& preName);

    // ---- Applying and looking up -------------------------------------------------------------
    // Applies the line at presetIndex to the fields and the surface material (nothing for a
    // negative index or no lines).
    static void PresetLoad(UndaliaObject& w);
    // One colour of the line at presetCheck (the last line for an index past the end); opaque
    // black for an unknown key or a line that cannot be used.
    static eng::Colour PresetGetColor(const UndaliaObject& w, int presetCheck, std::string_view presetKey);
    // One number as stored (the flow direction as a fraction of a turn, the debris switch as 1 or
    // 0); 0 for an unknown key or a line that cannot be used.
    static float PresetGetFloat(const UndaliaObject& w, int presetCheck, std::string_view presetKey);

    // Every value of the surface as a preset line holds it: colours 1-9 from the surface
    // material, the rest from the fields.
    static PresetLine::Values currentValues(const UndaliaObject& w);
    // Puts a line's values on the fields (and its colours on the surface material), as loading it
    // does.
    static void applyValues(UndaliaObject& w, const PresetLine::Values& v);
    // Makes <data folder>/<baseDir>/UNDALIA_PRESET_<shortName>.txt the preset file in use and reads
    // it; with `create` an absent file is made first (empty). False when there is no such file.
    static bool useFolderFile(UndaliaObject& w, const std::string& shortName, bool create);
    // <data folder>/<baseDir>/UNDALIA_PRESET_<shortName>.txt.
    static std::string folderFilePath(const UndaliaObject& w, const std::string& shortName);

    // The surface's start: the preset update, then the stored preset applied.
    static void startUp(UndaliaObject& w);

    // ---- Helpers shared with the transitions -------------------------------------------------
    // The line at index: walking from the first, the one whose index matches, else the last;
    // null when there are no lines.
    static const std::string* selectLine(const UndaliaObject& w, int index);
    // <data folder>/<baseDir><presetFile>.
    static std::string fullPath(const UndaliaObject& w);
    // The usable lines of a text; the others are logged with `source` and their line number.
    static std::vector<std::string> usableLines(std::string_view text, std::string_view source);
};

}  // namespace water
