#pragma once

#include <array>
#include <cstddef>

// The parameters in host order. createParameterLayout, the processor's typed references, the
// programs and the tests all read these tables, so an ID, range or default lives in one place.
namespace marvok::params
{
// A parameter's ID text and its position in host order. Code names parameters through the
// constants in `id`, never by a string literal, so a misspelt ID does not compile. The position
// lets readers find the parameter without looking its text up, and the kind of ID tells which
// parameter class it names (see Parameters.h).
struct ParameterId
{
    int index;
    const char* text;
};

struct FloatId : ParameterId
{
    constexpr FloatId (int position, const char* idText) noexcept : ParameterId { position, idText } {}
};

struct SwitchId : ParameterId
{
    constexpr SwitchId (int position, const char* idText) noexcept : ParameterId { position, idText } {}
};

struct ChoiceId : ParameterId
{
    constexpr ChoiceId (int position, const char* idText) noexcept : ParameterId { position, idText } {}
};

namespace id
{
inline constexpr FloatId input { 0, "input" };
inline constexpr FloatId drive { 1, "drive" };
inline constexpr FloatId bass { 2, "bass" };
inline constexpr FloatId mid { 3, "mid" };
inline constexpr FloatId treble { 4, "treble" };
inline constexpr FloatId presence { 5, "presence" };
inline constexpr FloatId depth { 6, "depth" };
inline constexpr FloatId master { 7, "master" };
inline constexpr FloatId gateThreshold { 8, "gateThreshold" };
inline constexpr FloatId odDrive { 9, "odDrive" };
inline constexpr FloatId odTone { 10, "odTone" };
inline constexpr FloatId odLevel { 11, "odLevel" };
inline constexpr FloatId hpCut { 12, "hpCut" };
inline constexpr FloatId lpCut { 13, "lpCut" };
inline constexpr SwitchId gateEnabled { 14, "gateEnabled" };
inline constexpr SwitchId pedalEnabled { 15, "pedalEnabled" };
inline constexpr SwitchId cabBypass { 16, "cabBypass" };
inline constexpr SwitchId powerEnabled { 17, "powerEnabled" };
inline constexpr SwitchId tightMode { 18, "tightMode" };
inline constexpr SwitchId limiterEnabled { 19, "limiterEnabled" };
inline constexpr ChoiceId mode { 20, "mode" };
inline constexpr ChoiceId oversampling { 21, "oversampling" };
inline constexpr ChoiceId cabinet { 22, "cabinet" };
} // namespace id

struct FloatRow
{
    FloatId id;
    const char* name;
    float start;
    float end;
    // Steps count from start: the lpCut default is 4000 + 550 * 10 = 9500, so it lies on a step.
    float interval;
    float defaultValue;
    const char* label;
    int versionHint;
};

struct SwitchRow
{
    SwitchId id;
    const char* name;
    bool defaultValue;
};

struct ChoiceRow
{
    ChoiceId id;
    const char* name;
    std::array<const char*, 4> choices; // unused entries are null
    // Bounds the used part of choices: "mode" has 3, so its fourth entry is null and must not be
    // read as text.
    int numChoices;
    int defaultIndex;
};

// clang-format off
inline constexpr std::array<FloatRow, 14> floats {{
    { id::input,         "Input",          -12.0f,    30.0f,  0.1f,    0.0f, "dB", 2 },
    { id::drive,         "Amp Drive",        0.0f,    36.0f,  0.1f,   18.0f, "dB", 1 },
    { id::bass,          "Bass",           -12.0f,    18.0f,  0.1f,    0.0f, "dB", 1 },
    { id::mid,           "Mid",            -20.0f,    12.0f,  0.1f,    0.0f, "dB", 1 },
    { id::treble,        "Treble",         -12.0f,    12.0f,  0.1f,    0.0f, "dB", 1 },
    { id::presence,      "Presence",        -6.0f,    12.0f,  0.1f,    2.0f, "dB", 1 },
    { id::depth,         "Depth",           -6.0f,    12.0f,  0.1f,    3.0f, "dB", 1 },
    { id::master,        "Master",         -30.0f,    12.0f,  0.1f,    0.0f, "dB", 2 },
    { id::gateThreshold, "Gate Threshold", -90.0f,   -24.0f,  0.5f,  -60.0f, "dB", 1 },
    { id::odDrive,       "OD Drive",         0.0f,    24.0f,  0.1f,    8.0f, "dB", 1 },
    { id::odTone,        "OD Tone",          0.0f,    10.0f,  0.1f,    5.0f, "",   1 },
    { id::odLevel,       "OD Level",       -12.0f,    12.0f,  0.1f,    6.0f, "dB", 1 },
    { id::hpCut,         "High Pass",       40.0f,   150.0f,  1.0f,   40.0f, "Hz", 1 },
    { id::lpCut,         "Low Pass",      4000.0f, 16000.0f, 10.0f, 9500.0f, "Hz", 1 },
}};

inline constexpr std::array<SwitchRow, 6> switches {{
    { id::gateEnabled,    "Noise Gate",     true },
    { id::pedalEnabled,   "Overdrive",      true },
    { id::cabBypass,      "Cab Bypass",     false },
    { id::powerEnabled,   "Power",          true },
    { id::tightMode,      "Tight Mode",     false },
    { id::limiterEnabled, "Output Limiter", true },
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

inline constexpr std::array<ChoiceRow, 3> choices {{
    { id::mode,         "Amp Mode",     { "Clean", "Tight", "Heavy", nullptr }, 3, 2 },
    { id::oversampling, "Oversampling", { "2x", "4x", "8x", nullptr },          3, 0 },
    { id::cabinet,      "Cabinet",      cabinetNames,                           4, 1 },
}};
// clang-format on

inline constexpr int numParameters = int (floats.size() + switches.size() + choices.size());

// Every row sits at its ID's position: floats first, then switches, then choices.
template <typename Rows>
constexpr bool rowsStartAt (const Rows& rows, int firstIndex)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].id.index != firstIndex + (int) i)
            return false;
    return true;
}

static_assert (rowsStartAt (floats, 0));
static_assert (rowsStartAt (switches, (int) floats.size()));
static_assert (rowsStartAt (choices, (int) (floats.size() + switches.size())));
static_assert (id::cabinet.index == numParameters - 1);

// Every ID in host order, for code that visits all parameters.
constexpr std::array<ParameterId, numParameters> listIdsInHostOrder()
{
    std::array<ParameterId, numParameters> ids {};
    for (const auto& row : floats)
        ids[(std::size_t) row.id.index] = row.id;
    for (const auto& row : switches)
        ids[(std::size_t) row.id.index] = row.id;
    for (const auto& row : choices)
        ids[(std::size_t) row.id.index] = row.id;
    return ids;
}

inline constexpr auto allIds = listIdsInHostOrder();
} // namespace marvok::params
