/*
 * Moves presets, one line of text each, between a surface object, the shipped resources and a
 * folder of preset files. Loading fills presetDataArray with the lines that pass
 * PresetLine::problem; PresetLoad then parses one of them and writes its values to the surface's
 * fields and material. Saving goes the other way: currentValues reads the surface,
 * PresetLine::build makes the line, and the file is rewritten whole. The state is kept in the
 * surface: presetFileIndex is the file asked for, presetFileUseIndex the one last taken up, and
 * presetsLoaded lets PresetSetFile skip a repeated read.
 */
#include "water/PresetFile.h"
// Section index
//   1. line helpers           4. applying and looking up
//   2. shipped presets        5. save, rename, delete
//   3. preset files

#include <cmath>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "water/PresetLine.h"
#include "water/PresetTransition.h"
#include "water/UndaliaModule.h"
#include "water/UndaliaModuleLib.h"
#include "water/UndaliaObject.h"

namespace water {

namespace {

// "UNDALIA_PRESET_saved.txt" has the short name "saved"; files in the folder without both parts
// are passed over and do not count towards a file index.
constexpr std::string_view kFilePrefix = "UNDALIA_PRESET_";
constexpr std::string_view kFileSuffix = ".txt";

// ---- 1. line helpers ---------------------------------------------------------------------------

std::vector<std::string> splitLines(std::string_view text) {
    // Gives one piece more than there are line feeds: "a\nb\n" becomes "a", "b" and "", and an
    // empty text becomes one empty line.
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, nl - start));
        start = nl + 1;
    }
}

// No line feed is put at the end, and {"a", "", "b"} becomes "a\nb". With no lines left the result
// is an empty text, which usableLines reads as a file without presets.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        if (l.empty()) continue;  // an empty line holds nothing and would only break the next read
        if (!out.empty()) out += '\n';
        out += l;
    }
    return out;
}

// Both sides of a name comparison must be normalised, so callers pass the wanted name through
// normaliseName as well. A line shorter than the name columns is simply taken whole.
std::string nameOf(std::string_view line) { return PresetLine::normaliseName(line.substr(0, PresetLine::kNameLength)); }

bool usable(std::string_view line) { return PresetLine::problem(line) == nullptr; }

// Keeps presetOptions in the same order and length as presetDataArray, so one index serves both;
// it has to run after the array is replaced.
void fillOptions(UndaliaObject& w) {
    w.presetOptions.clear();
    w.presetOptions.reserve(w.presetDataArray.size());
    for (const std::string& l : w.presetDataArray) w.presetOptions.push_back(PresetLine::displayName(l));
}

// The usable lines are copied out before the text is moved away, so these two steps cannot change
// places. presetDataString keeps the whole text, including the lines that were skipped.
void takeText(UndaliaObject& w, std::string text, std::string_view source) {
    w.presetDataArray = PresetFile::usableLines(text, source);
    w.presetDataString = std::move(text);
    fillOptions(w);
}

// The preset files a player writes live with the device's own data when the game has such a
// folder: the shipped data folder is read-only on a phone and is replaced by an update.
std::string dataFolder(const UndaliaObject& w) {
    // Reading and writing both take their folder from here, so a file written by a save is found
    // again by the next load.
    const std::string& device = w.engine().persistentFolder();
    return device.empty() ? w.engine().config().dataFolder : device;
}

// The whole preset file as raw lines (usable or not), or nothing when it cannot be read.
std::optional<std::vector<std::string>> readRaw(const std::string& path) {
    // An empty file is not a failure: it gives a list with one empty line, while an unreadable
    // file gives nothing.
    std::optional<std::string> text = eng::Files::readText(path);
    if (!text) return std::nullopt;
    return splitLines(*text);
}

// PresetSave and PresetRename apply their edit to the lines in memory only after this succeeds, so
// a failed write does not leave the list showing something the file lacks.
bool writeLines(const std::string& path, const std::vector<std::string>& lines) {
    if (eng::Files::writeAtomic(path, joinLines(lines))) return true;
    eng::logError("UNDALIA: preset file '" + path + "' could not be written; it is left as it was");
    return false;
}

// Null when the surface has no renderer or the renderer has no material; applyValues and
// currentValues both allow for that and work with the fields alone.
eng::Material* surfaceMaterial(const UndaliaObject& w) {
    return w.thisrendererComponent ? w.thisrendererComponent->sharedMaterial().get() : nullptr;
}

// A preset's name lives in the first columns of its line: a line break or another control
// character would split the line or shift its columns.
bool nameUsable(const std::string& name, const char* what) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative, fall below 0x20
    // and make every accented name count as control characters.
    const bool control = std::any_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
    // An empty name passes as well; PresetSave makes one up for it.
    if (!control) return true;
    // The message shows '?' for each control character, so "a\nb" appears as "a?b" and the warning
    // stays on one line.
    std::string shown;
    for (char c : name.substr(0, PresetLine::kNameLength))
        shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    eng::logWarning(std::string("UNDALIA: a preset cannot be ") + what + " under the name '" + shown +
                    "': it holds a control character");
    return false;
}

}  // namespace

// The source only names the text in warnings. Positions in the result count usable lines alone: if
// the second of three lines is skipped, the third gets index 1, while its warning number would be
// 3.
std::vector<std::string> PresetFile::usableLines(std::string_view text, std::string_view source) {
    std::vector<std::string> out;
    if (text.empty()) return out;  // a file with no presets yet, not a broken one
    std::vector<std::string> lines = splitLines(text);
    out.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        if (const char* why = PresetLine::problem(lines[i])) {
            // A text that ends in a line feed leaves an empty last line; it is no preset either.
            eng::logWarning("UNDALIA: preset file '" + std::string(source) + "' line " + std::to_string(i + 1) + " " +
                            why + "; it is skipped");
            continue;
        }
        out.push_back(std::move(lines[i]));
    }
    return out;
}

const std::string* PresetFile::selectLine(const UndaliaObject& w, int index) {
    const auto& lines = w.presetDataArray;
    if (lines.empty()) return nullptr;
    if (index >= 0 && static_cast<size_t>(index) < lines.size()) return &lines[static_cast<size_t>(index)];
    return &lines.back();
}

// Follows presetFile, which both the folder and the shipped route set, so the path depends on
// which of them ran last.
std::string PresetFile::fullPath(const UndaliaObject& w) { return dataFolder(w) + "/" + w.baseDir + w.presetFile; }

// ---- 2. shipped presets ----------------------------------------------------------------------------

void PresetFile::UndaliaSetPreset(UndaliaObject& w, int fileIndex, int useIndex) {
    // Both tests use the lines loaded before this call, as the demo keys expect.
    const int lines = static_cast<int>(w.presetDataArray.size());
    if (fileIndex < lines) w.presetFileIndex = fileIndex;
    // With five lines loaded, 5 leaves presetIndex as it was, while -1 passes the test and is
    // stored.
    if (useIndex < lines) w.presetIndex = useIndex;
    // The file is taken up first, so that PresetLoad picks its line from the new list and not from
    // the old one.
    PresetSetFileBuild(w);
    PresetTransition::PresetUpdate(w);
    PresetLoad(w);
}

// The shipped counterpart of PresetSetFile. The changed flag only decides whether the file is
// logged; the lines are taken afresh on each successful call.
void PresetFile::PresetSetFileBuild(UndaliaObject& w) {
    bool changed = false;
    if (w.presetFileIndex != w.presetFileUseIndex) {
        w.presetFileUseIndex = w.presetFileIndex;
        changed = true;
    }
    UndaliaModuleLib* lib = w.undaliaModuleLibrary;
    const std::vector<PresetResource>* res = lib ? &lib->presetResources() : nullptr;
    if (!res || w.presetFileUseIndex < 0 || static_cast<size_t>(w.presetFileUseIndex) >= res->size()) {
        eng::logWarning("UNDALIA: there is no shipped preset file " + std::to_string(w.presetFileUseIndex) +
                        "; the presets stay as they are");
        return;
    }
    w.presetFile = (*res)[static_cast<size_t>(w.presetFileUseIndex)].name;
    if (changed) eng::logInfo("Using Preset File: " + w.presetFile);
    PresetGetDataBuild(w);
}

// Finds the text by name, not by index. A name that matches nothing gives the first shipped file,
// and if two share a name the later one is used.
void PresetFile::PresetGetDataBuild(UndaliaObject& w) {
    UndaliaModuleLib* lib = w.undaliaModuleLibrary;
    const std::vector<PresetResource>* res = lib ? &lib->presetResources() : nullptr;
    if (!res || res->empty()) {
        eng::logWarning("UNDALIA: no shipped preset files; the presets stay as they are");
        return;
    }
    size_t found = 0;
    for (size_t i = 0; i < res->size(); ++i)
        if ((*res)[i].name == w.presetFile) found = i;
    // takeText receives its own copy of the text, so moving from it leaves the shipped resource
    // intact.
    takeText(w, (*res)[found].text, (*res)[found].name);
}

// ---- 3. preset files ------------------------------------------------------------------------------

bool PresetFile::PresetSetFile(UndaliaObject& w) {
    bool changed = false;
    // True here can mean that nothing was read. Callers that need the file as it is now clear
    // presetsLoaded first, as useFolderFile does, or call PresetGetData afterwards, as PresetSave
    // does.
    if (w.presetFileIndex == w.presetFileUseIndex && w.presetsLoaded) return true;
    if (w.presetFileIndex != w.presetFileUseIndex) {
        w.presetFileUseIndex = w.presetFileIndex;
        // Cleared before the folder is searched, so when the new index finds no file the next call
        // searches again instead of returning early.
        w.presetsLoaded = false;
        changed = true;
    }
    const std::string folder = dataFolder(w) + "/" + w.baseDir;
    std::vector<std::string> names;
    for (const eng::FolderEntry& e : eng::Files::listFolder(folder)) {
        const std::string_view n = e.name;
        // The length test must come first: for a shorter name the subtractions below would wrap
        // round and substr would throw.
        if (e.isFolder || n.size() < kFilePrefix.size() + kFileSuffix.size()) continue;
        if (n.substr(0, kFilePrefix.size()) != kFilePrefix || n.substr(n.size() - kFileSuffix.size()) != kFileSuffix)
            continue;
        // For "UNDALIA_PRESET_saved.txt" this keeps 24 - 15 - 4 = 5 characters from position 15:
        // "saved".
        names.emplace_back(n.substr(kFilePrefix.size(), n.size() - kFilePrefix.size() - kFileSuffix.size()));
    }
    if (names.empty()) {
        eng::logWarning("UNDALIA: no preset files in '" + folder + "'; the presets stay as they are");
        return false;
    }
    if (w.presetFileUseIndex < 0 || static_cast<size_t>(w.presetFileUseIndex) >= names.size()) {
        eng::logWarning("UNDALIA: there is no preset file " + std::to_string(w.presetFileUseIndex) + " in '" + folder +
                        "'; the presets stay as they are");
        return false;
    }
    w.presetsLoaded = true;
    w.presetFiles = std::move(names);
    // Reads from presetFiles because names has just been moved from.
    w.presetFile = std::string(kFilePrefix) + w.presetFiles[static_cast<size_t>(w.presetFileUseIndex)] + std::string(kFileSuffix);
    if (changed) eng::logInfo("Using Preset File: " + w.presetFile);
    return PresetGetData(w);
}

// Reads presetFile again without looking at presetsLoaded. Save, rename and delete rely on this to
// start from the file's present content; a failed read leaves the earlier lines in place.
bool PresetFile::PresetGetData(UndaliaObject& w) {
    const std::string path = fullPath(w);
    std::optional<std::string> text = eng::Files::readText(path);
    if (!text) {
        eng::logWarning("UNDALIA: preset file '" + path + "' cannot be read; the presets stay as they are");
        return false;
    }
    takeText(w, std::move(*text), path);
    return true;
}

// ---- 4. applying and looking up -------------------------------------------------------------------

void PresetFile::PresetLoad(UndaliaObject& w) {
    // After a preset is applied presetUseIndex is one above presetIndex: preset 2 leaves 3. An
    // index of -1 leaves 0 and applies nothing.
    w.presetUseIndex = w.presetIndex;
    if (w.presetIndex < 0) {
        w.presetUseIndex = w.presetIndex + 1;
        return;
    }
    const std::string* line = selectLine(w, w.presetUseIndex);
    if (!line) return;  // no lines: nothing to apply
    PresetLine::Values v;
    // The whole line is parsed into v before anything is set, so a bad line cannot leave the
    // surface with half a preset.
    if (!PresetLine::parse(*line, v)) {
        // Lines from a file are checked on reading; this one came with the scene.
        eng::logWarning("UNDALIA: preset " + std::to_string(w.presetUseIndex) + " of '" + w.object().name() +
                        "' cannot be read; nothing is applied");
        return;
    }
    w.presetUseIndex += 1;
    applyValues(w, v);
}

// Colours go to both the field and the material; numbers go to the fields only.
void PresetFile::applyValues(UndaliaObject& w, const PresetLine::Values& v) {
    eng::Material* m = surfaceMaterial(w);
    const auto& colours = PresetLine::colourBlocks();
    for (size_t i = 0; i < colours.size(); ++i) {
        w.*(colours[i].field) = v.colours[i];
        if (m) m->setColour(colours[i].property, v.colours[i]);
    }
    const auto& numbers = PresetLine::numberBlocks();
    for (size_t k = 0; k < numbers.size(); ++k) {
        const PresetLine::NumberBlock& b = numbers[k];
        // Such blocks take up a place in the line but must not alter the surface when a preset is
        // applied.
        if (!b.load) continue;
        const float x = v.numbers[k];
        switch (b.kind) {
            case PresetLine::NumberKind::Plain: w.*(b.field) = x; break;
            // The line holds turns and the surface degrees: 0.25 becomes 90.
            case PresetLine::NumberKind::FlowTurns: w.flow_dir_degrees = x * 360.0f; break;
            // The number is kept as read, but the switch is on only for exactly 1; a line holding
            // 0.5 turns it off.
            case PresetLine::NumberKind::Debris:
                w.enableUnderDebrisWrite = x;
                w.enableUnderDebris = x == 1.0f;
                break;
            // TypeIndex and Reserved blocks end here: currentValues fills them for a save, yet
            // loading sets nothing from them.
            default: break;
        }
    }
}

// Gives the default colour when there are no lines, the key is unknown or the block cannot be
// read. An index outside the list reads the last line, as in selectLine.
eng::Colour PresetFile::PresetGetColor(const UndaliaObject& w, int presetCheck, std::string_view presetKey) {
    eng::Colour c{0, 0, 0, 1};
    const std::string* line = selectLine(w, presetCheck);
    const int block = PresetLine::colourIndex(presetKey);
    if (!line || block < 0) return c;
    // A separate variable, so that whatever a failed read leaves in it is not returned.
    eng::Colour parsed;
    return PresetLine::colourAt(*line, block, parsed) ? parsed : c;
}

// A result of 0 may be a stored 0 or a failed lookup. The value is as the line holds it, so a flow
// direction comes back in turns, not degrees.
float PresetFile::PresetGetFloat(const UndaliaObject& w, int presetCheck, std::string_view presetKey) {
    const std::string* line = selectLine(w, presetCheck);
    const int block = PresetLine::numberIndex(presetKey);
    float v = 0;
    if (!line || block < 0 || !PresetLine::numberAt(*line, block, v)) return 0;
    return v;
}

// Applies a line the surface already holds and asks for no file itself, in the same order as
// UndaliaSetPreset: PresetUpdate, then PresetLoad.
void PresetFile::startUp(UndaliaObject& w) {
    PresetTransition::PresetUpdate(w);
    PresetLoad(w);
}

// The reverse of applyValues, used for building a line. A colour marked fromMaterial is read from
// the material if it has that property, and from the surface's field otherwise.
PresetLine::Values PresetFile::currentValues(const UndaliaObject& w) {
    PresetLine::Values v;
    const eng::Material* m = surfaceMaterial(w);
    const auto& colours = PresetLine::colourBlocks();
    for (size_t i = 0; i < colours.size(); ++i)
        v.colours[i] = colours[i].fromMaterial && m && m->hasProperty(colours[i].key) ? m->getColour(colours[i].key)
                                                                                      : w.*(colours[i].field);
    const auto& numbers = PresetLine::numberBlocks();
    for (size_t k = 0; k < numbers.size(); ++k) {
        const PresetLine::NumberBlock& b = numbers[k];
        // Each kind has to undo what applyValues does with it: a flow of 450 degrees wraps to 90
        // and is written as 0.25.
        switch (b.kind) {
            case PresetLine::NumberKind::Plain: v.numbers[k] = w.*(b.field); break;
            // An angle keeps its direction when it is written inside one turn.
            case PresetLine::NumberKind::FlowTurns: v.numbers[k] = eng::wrapDegrees(w.flow_dir_degrees) / 360.0f; break;
            // Taken from the switch, not from enableUnderDebrisWrite, so a loaded 0.5 is written
            // back as 0.
            case PresetLine::NumberKind::Debris: v.numbers[k] = w.enableUnderDebris ? 1.0f : 0.0f; break;
            case PresetLine::NumberKind::TypeIndex: v.numbers[k] = static_cast<float>(w.typeIndex); break;
            case PresetLine::NumberKind::Reserved: v.numbers[k] = 0; break;
        }
    }
    return v;
}

std::string PresetFile::folderFilePath(const UndaliaObject& w, const std::string& shortName) {
    return dataFolder(w) + "/" + w.baseDir + "/" + std::string(kFilePrefix) + shortName + std::string(kFileSuffix);
}

// Makes the named file the one in use by finding its index and handing over to PresetSetFile.
// Without create, a missing file returns false and logs nothing.
bool PresetFile::useFolderFile(UndaliaObject& w, const std::string& shortName, bool create) {
    const std::string folder = dataFolder(w) + "/" + w.baseDir;
    const std::string file = std::string(kFilePrefix) + shortName + std::string(kFileSuffix);
    if (!eng::Files::exists(folder + "/" + file)) {
        if (!create) return false;
        // The folder has to exist before the file is written. The new file is empty, which loads
        // as an empty list without a warning.
        if (!eng::Files::makeFolders(folder) || !eng::Files::writeAtomic(folder + "/" + file, std::string_view{})) {
            eng::logError("UNDALIA: the preset file '" + folder + "/" + file + "' could not be made");
            return false;
        }
    }
    // The folder lists its files by name; the wanted one's place there is the file index.
    int index = 0;
    // The filter must stay the same as the one in PresetSetFile, or the index would point at
    // another file there. Only preset files are counted: after "notes.txt" and
    // "UNDALIA_PRESET_a.txt", "UNDALIA_PRESET_saved.txt" has index 1.
    for (const eng::FolderEntry& e : eng::Files::listFolder(folder)) {
        const std::string_view n = e.name;
        if (e.isFolder || n.size() < kFilePrefix.size() + kFileSuffix.size()) continue;
        if (n.substr(0, kFilePrefix.size()) != kFilePrefix || n.substr(n.size() - kFileSuffix.size()) != kFileSuffix)
            continue;
        if (n == file) {
            w.presetFileIndex = index;
            // Read it again even when it was the file in use: the lines in memory may be another
            // source's since.
            w.presetsLoaded = false;
            return PresetSetFile(w);
        }
        ++index;
    }
    return false;
}

// ---- 5. save, rename, delete ----------------------------------------------------------------------

bool PresetFile::PresetSave(UndaliaObject& w, const std::string& useName) {
    // Cleared before the first check, so it is false afterwards whether the save succeeds or not.
    w.presetToggleSave = false;
    if (!nameUsable(useName, "saved")) return false;
    // PresetSetFile may return without reading, so the second call makes sure the list matches the
    // file before it is edited.
    if (!PresetSetFile(w) || !PresetGetData(w)) return false;
    const std::string path = fullPath(w);
    // The edit is made on the raw lines because presetDataArray lacks the unusable ones; writing
    // that list back would remove them from the player's file.
    std::optional<std::vector<std::string>> raw = readRaw(path);
    if (!raw) return false;

    std::string name = useName;
    // With three presets loaded the made-up name is "my custom preset5".
    if (name.empty()) name = "my custom preset" + std::to_string(w.presetDataArray.size() + 2);
    name = PresetLine::normaliseName(name);

    w.enableUnderDebrisWrite = w.enableUnderDebris ? 1.0f : 0.0f;
    const std::string line = PresetLine::build(name, currentValues(w));

    // The first preset of that name is replaced in place, in the list and in the file.
    bool replaced = false;
    for (std::string& l : *raw) {
        // An unusable line is left alone even if its first columns hold the same name.
        if (usable(l) && nameOf(l) == name) {
            l = line;
            replaced = true;
            break;
        }
    }
    if (!replaced) raw->push_back(line);
    if (!writeLines(path, *raw)) return false;
    if (replaced) {
        // These lines have already passed the check on loading and keep the file's order, so the
        // first match here is the preset replaced in the file.
        for (std::string& l : w.presetDataArray)
            if (nameOf(l) == name) {
                l = line;
                break;
            }
    }
    eng::logInfo("Preset '" + w.presetSaveName + "' has been saved!");
    PresetTransition::PresetUpdate(w);
    return true;
}

bool PresetFile::PresetRename(UndaliaObject& w, const std::string& oldName, const std::string& newName) {
    // Only the new name is written; the old one is just compared and needs no check.
    if (!nameUsable(newName, "renamed")) return false;
    if (!PresetGetData(w)) return false;
    const std::string path = fullPath(w);
    std::optional<std::vector<std::string>> raw = readRaw(path);
    if (!raw) return false;
    const std::string from = PresetLine::normaliseName(oldName);
    const std::string to = PresetLine::normaliseName(newName);
    auto rename = [&](std::vector<std::string>& lines) {
        // Unlike a save, this changes every preset of that name. Only the name columns are
        // exchanged, so normaliseName must return exactly kNameLength characters or the values
        // behind them would shift.
        for (std::string& l : lines)
            if (usable(l) && nameOf(l) == from) l = to + l.substr(PresetLine::kNameLength);
    };
    rename(*raw);
    if (!writeLines(path, *raw)) return false;
    rename(w.presetDataArray);
    eng::logInfo("Preset '" + oldName + "' has been renamed to " + newName + "!");
    PresetTransition::PresetUpdate(w);
    return true;
}

// Removes every usable line of that name and keeps unusable ones. When the last preset goes, the
// file stays behind, empty.
void PresetFile::PresetDelete(UndaliaObject& w, const std::string& preName) {
    if (!PresetGetData(w)) return;
    const std::string path = fullPath(w);
    std::optional<std::vector<std::string>> raw = readRaw(path);
    if (!raw) return;
    const std::string name = PresetLine::normaliseName(preName);
    std::vector<std::string> kept;
    kept.reserve(raw->size());
    for (std::string& l : *raw)
        if (!(usable(l) && nameOf(l) == name)) kept.push_back(std::move(l));
    if (!writeLines(path, kept)) return;
    // Reading the file again refreshes the lines, the text and the options together, where erasing
    // from presetDataArray would change only the first.
    PresetGetData(w);
    eng::logInfo("Preset '" + preName + "' has been deleted!");
    PresetTransition::PresetUpdate(w);
}

// ---- the surface's own operations -----------------------------------------------------------------

void UndaliaObject::UndaliaSetPreset(int fileIndex, int useIndex) { PresetFile::UndaliaSetPreset(*this, fileIndex, useIndex); }
void UndaliaObject::PresetSetFileBuild() { PresetFile::PresetSetFileBuild(*this); }
void UndaliaObject::PresetGetDataBuild() { PresetFile::PresetGetDataBuild(*this); }
// The result is dropped here and in PresetGetData below; a caller that must know whether the lines
// were loaded has to use the PresetFile function.
void UndaliaObject::PresetSetFile() { PresetFile::PresetSetFile(*this); }
void UndaliaObject::PresetGetData() { PresetFile::PresetGetData(*this); }
void UndaliaObject::PresetLoad() { PresetFile::PresetLoad(*this); }
eng::Colour UndaliaObject::PresetGetColor(int presetCheck, const std::string& presetKey) const {
    return PresetFile::PresetGetColor(*this, presetCheck, presetKey);
}
float UndaliaObject::PresetGetFloat(int presetCheck, const std::string& presetKey) const {
    return PresetFile::PresetGetFloat(*this, presetCheck, presetKey);
}
bool UndaliaObject::PresetSave(const std::string& useName) { return PresetFile::PresetSave(*this, useName); }
bool UndaliaObject::PresetRename(const std::string& oldName, const std::string& newName) {
    return PresetFile::PresetRename(*this, oldName, newName);
}
void UndaliaObject::PresetDelete(const std::string& preName) { PresetFile::PresetDelete(*this, preName); }
void UndaliaObject::applyStoredPreset() { PresetFile::startUp(*this); }

}  // namespace water
