#pragma once
// One water preset as a fixed-width text line of 803 characters: the name in columns 0-19, a
// blank, fourteen colour blocks "(r.rr,g.gg,b.bb,a.aa)" of 21 characters from column 21, then
// sixty-one number blocks "(nn.nnn)" of 8 characters from column 315. Every value sits at a fixed
// column, so reading cuts substrings and never splits the line.
//
// The tables below tie each block to its field on the surface, the key callers look it up by and,
// for colours, the material property the preset sets. Values outside what the columns hold
// (colour components 0..9.99, numbers 0..99.999) are clamped when written, so a written line always
// keeps its columns.

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Maths.h"

namespace water {

class UndaliaObject;

class PresetLine {
public:
    static constexpr int kLength = 803;
    static constexpr int kNameLength = 20;
    static constexpr int kColourCount = 14;
    static constexpr int kNumberCount = 61;
    static constexpr int kColourStart = 21;
    static constexpr int kColourWidth = 21;
    static constexpr int kNumberStart = 315;
    static constexpr int kNumberWidth = 8;

    // How a number block maps to its field.
    enum class NumberKind {
        Reserved,   // written as "(00.000)", never read
        Plain,      // the field as it is
        Debris,     // enableUnderDebris as 1 or 0 (through enableUnderDebrisWrite)
        FlowTurns,  // flow_dir_degrees / 360
        TypeIndex,  // typeIndex, an integer
    };

    struct ColourBlock {
        eng::Colour UndaliaObject::*field;
        const char* key;       // PresetGetColor key
        const char* property;  // material property PresetLoad sets
        bool fromMaterial;     // PresetSave takes it from the surface material, else the field
        bool blend;            // a preset transition blends it
    };
    struct NumberBlock {
        NumberKind kind;
        float UndaliaObject::*field;  // Plain only
        const char* key;              // PresetGetFloat key; null for reserved blocks
        bool load;                    // PresetLoad applies it
        bool blend;                   // a preset transition blends it (Plain only)
    };

    static const std::array<ColourBlock, kColourCount>& colourBlocks();
    static const std::array<NumberBlock, kNumberCount>& numberBlocks();
    // Block index of a key, or -1.
    static int colourIndex(std::string_view key);
    static int numberIndex(std::string_view key);

    // Every value of one line, parsed once.
    struct Values {
        std::array<eng::Colour, kColourCount> colours{};
        std::array<float, kNumberCount> numbers{};
    };

    // ---- Reading -------------------------------------------------------------------------
    // Why a line cannot be used, or null when it can: too short, a carriage return, a column that
    // does not parse.
    static const char* problem(std::string_view line);
    // One colour block (0..13) or number block (0..60); false when the columns do not parse.
    static bool colourAt(std::string_view line, int block, eng::Colour& out);
    static bool numberAt(std::string_view line, int block, float& out);
    // Every block; false when the line has a problem.
    static bool parse(std::string_view line, Values& out);
    // The values of a line, parsed on first use and kept while that exact text is asked for
    // again: blending two presets reads the same two lines many times. Null when the line has a
    // problem. Valid until the next call.
    static const Values* parsedCached(std::string_view line);
    // Characters 0-19 without surrounding blanks.
    static std::string displayName(std::string_view line);

    // ---- Writing -------------------------------------------------------------------------
    // Padded with blanks or cut to 20 characters.
    static std::string normaliseName(std::string_view name);
    // "0.00" (one digit, two decimals), clamped to 0..9.99.
    static void formatComponent(float v, char out[4]);
    // "00.000" (two digits, three decimals), clamped to 0..99.999.
    static void formatNumber(float v, char out[6]);
    // A whole line from a normalised name and values; reserved blocks are written as 00.000.
    static std::string build(std::string_view name20, const Values& values);
};

}  // namespace water
