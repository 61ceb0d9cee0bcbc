/*
 * Fixes the plugin's parameter set at compile time in three constexpr tables, for continuous,
 * on/off and multiple-choice parameters, with one struct describing a row of each. Other code
 * finds a parameter by the string ID in its row, as setCurrentProgram and the state restore do, so
 * renaming an ID also cuts it off from states already saved. The total is derived from the table
 * sizes and follows when a row is added.
 */
#pragma once

#include <array>

// The parameters in host order. Both createParameterLayout and the tests read these tables,
// so an ID, range or default lives in exactly one place.
namespace marvok::params
{
struct FloatSpec
{
    const char* id;
    const char* name;
    float start;
    float end;
    // Steps count from start: the lpCut default is 4000 + 550 * 10 = 9500, so it lies on a step.
    float interval;
    float defaultValue;
    const char* label;
    int versionHint;
};

struct SwitchSpec
{
    const char* id;
    const char* name;
    bool defaultValue;
};

struct ChoiceSpec
{
    const char* id;
    const char* name;
    std::array<const char*, 4> choices; // unused entries are null
    // Bounds the used part of choices: "mode" has 3, so its fourth entry is null and must not be
    // read as text.
    int numChoices;
    int defaultIndex;
};

inline constexpr std::array<FloatSpec, 14> floats {{
    { "input",         "Input",          -12.0f,    30.0f,  0.1f,    0.0f, "dB", 2 },
    { "drive",         "Amp Drive",        0.0f,    36.0f,  0.1f,   18.0f, "dB", 1 },
    { "bass",          "Bass",           -12.0f,    18.0f,  0.1f,    0.0f, "dB", 1 },
    { "mid",           "Mid",            -20.0f,    12.0f,  0.1f,    0.0f, "dB", 1 },
    { "treble",        "Treble",         -12.0f,    12.0f,  0.1f,    0.0f, "dB", 1 },
    { "presence",      "Presence",        -6.0f,    12.0f,  0.1f,    2.0f, "dB", 1 },
    { "depth",         "Depth",           -6.0f,    12.0f,  0.1f,    3.0f, "dB", 1 },
    { "master",        "Master",         -30.0f,    12.0f,  0.1f,    0.0f, "dB", 2 },
    { "gateThreshold", "Gate Threshold", -90.0f,   -24.0f,  0.5f,  -60.0f, "dB", 1 },
    { "odDrive",       "OD Drive",         0.0f,    24.0f,  0.1f,    8.0f, "dB", 1 },
    { "odTone",        "OD Tone",          0.0f,    10.0f,  0.1f,    5.0f, "",   1 },
    { "odLevel",       "OD Level",       -12.0f,    12.0f,  0.1f,    6.0f, "dB", 1 },
    { "hpCut",         "High Pass",       40.0f,   150.0f,  1.0f,   40.0f, "Hz", 1 },
    { "lpCut",         "Low Pass",      4000.0f, 16000.0f, 10.0f, 9500.0f, "Hz", 1 },
}};

inline constexpr std::array<SwitchSpec, 6> switches {{
    { "gateEnabled",    "Noise Gate",     true },
    { "pedalEnabled",   "Overdrive",      true },
    { "cabBypass",      "Cab Bypass",     false },
    { "powerEnabled",   "Power",          true },
    { "tightMode",      "Tight Mode",     false },
    { "limiterEnabled", "Output Limiter", true },
}};

inline constexpr int numCabinets = 4;

// The position is the cabinet index: entry i must name the same response as
// cabinetResourceNames[i] in ResourceTable.h. The choice table copies the whole array, so a count
// other than 4 no longer fits ChoiceSpec::choices and fails to compile.
inline constexpr std::array<const char*, numCabinets> cabinetNames {
    "Cab1_Vintage_Dark_48k_24bit.wav",
    "Cab2_Modern_Mid_48k_24bit.wav",
    "Cab3_Bright_Edge_48k_24bit.wav",
    "Cab6_Twin_Sparkle_48k_24bit.wav",
};

inline constexpr std::array<ChoiceSpec, 3> choices {{
    { "mode",         "Amp Mode",     { "Clean", "Tight", "Heavy", nullptr }, 3, 2 },
    { "oversampling", "Oversampling", { "2x", "4x", "8x", nullptr },          3, 0 },
    { "cabinet",      "Cabinet",      cabinetNames,                           4, 1 },
}};

// 14 + 6 + 3 = 23.
inline constexpr int numParameters = int (floats.size() + switches.size() + choices.size());
} // namespace marvok::params
