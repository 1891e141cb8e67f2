#pragma once
// The showcase's preset editor: a Dear ImGui panel over the live sea with every value a preset
// applies, grouped as waves, colours, foam, reflection, underwater and flow, each within what a
// preset line can hold. Edits go straight onto the surface; Save, Save as and Delete write the
// showcase's preset file in the data folder through the presets' own file operations, and Revert
// puts back the look the editor last opened, saved or reverted to.
//
// What a preset line cannot hold is refused with a message in the panel (and one log line): a
// value outside its column (colour components 0..9.99, numbers 0..99.999) or not a number, and a
// name that is empty, longer than the 20 columns of a name, or holds anything but printable
// ASCII (a line break would split the line, a wide character would be cut in half).
//
// While the panel is up the game beneath reads the keyboard and the pointer as idle (no boat
// driving, no preset keys, no camera drags); the on-screen widgets still answer, so the button
// that opened the panel closes it. The panel's own key (toggleKey) and Escape close it.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"
#include "water/PresetLine.h"

namespace water {

class UndaliaObject;
class guiFPS;

class PresetEditor : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<PresetEditor>& type);

    static constexpr float kMaxComponent = 9.99f;  // what a colour column holds
    static constexpr float kMaxNumber = 99.999f;  // what a number column holds

    enum class Group { Waves, Colours, Foam, Reflection, Underwater, Flow };
    static constexpr int kGroups = 6;
    static const char* groupName(Group g);

    enum class Kind { Colour, Number, FlowDegrees, Switch };
    // One value the panel edits: its block in the preset line, where it is shown and its range.
    struct Entry {
        Kind kind;
        int block;  // colour block (Colour) or number block (the others)
        Group group;
        const char* label;
        float min, max;  // the slider's range; what the line holds
    };
    // Every value a preset applies, each once.
    static const std::vector<Entry>& entries();
    // The entry of a preset key ("_WaveHeight"), or null.
    static const Entry* entryFor(std::string_view key);

    // ---- Designer fields -------------------------------------------------------------------
    eng::Ref<UndaliaObject> surface;  // the surface edited; unset: the one on "UNDALIA_Surface_Ocean"
    eng::Ref<guiFPS> statusLine;  // the status line whose preset cycle takes saved presets; optional
    std::string savedFile = "saved";  // short name of the data folder's preset file written
    std::string toggleKey = "tab";  // opens and closes the panel

    // ---- State -----------------------------------------------------------------------------
    bool open = false;  // the panel is up
    std::string presetName;  // the name field
    std::string message;  // the panel's last answer
    bool refused = false;  // the message is a refusal

    // ---- Moments ---------------------------------------------------------------------------
    void onFirstFrame() override;
    void onFrame() override;
    void onGuiPass() override;
    void onDisabled() override;

    // ---- Handlers (the panel's buttons, the on-screen button) -------------------------------
    void Toggle();
    void Open();
    void Close();
    void Save();  // writes the look under the name field's name, replacing a saved one of that name
    void SaveAs();  // the same, refused when a saved preset has that name already
    void Revert();
    void Delete();  // removes the saved preset of the name field's name

    // ---- Edits (the panel's widgets) ---------------------------------------------------------
    // Each sets the surface's value, or refuses (false, with the message) one a line cannot hold.
    bool setNumber(const Entry& e, float value);
    bool setColour(const Entry& e, const eng::Colour& value);
    bool setSwitch(const Entry& e, bool on);
    float number(const Entry& e) const;
    eng::Colour colour(const Entry& e) const;

    // Why a name cannot be written, or empty when it can (after trimming the blanks round it).
    static std::string nameProblem(const std::string& name);
    // Why the surface's values cannot be written, or empty.
    std::string valueProblem() const;

private:
    UndaliaObject* target() const;
    void holdGame(bool on);
    void refuse(const std::string& why);
    void tell(const std::string& what);
    bool write(bool asNew);
    std::vector<std::string> savedNames();
    void drawPanel();

    PresetLine::Values revertTo_{};
    bool haveRevert_ = false;
    bool holding_ = false;
    bool releaseNextFrame_ = false;
    char nameBuffer_[64] = {};
    bool nameActive_ = false;  // the name field was being typed into last frame
};

}  // namespace water
