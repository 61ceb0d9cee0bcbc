#pragma once

#include "processor/ParameterTable.h"

#include <array>

// The parameters a program writes, in the order it writes them: 22 of the 23. Every program
// switches "powerEnabled" on and none touches "limiterEnabled".
inline constexpr std::array<marvok::params::ParameterId, 22> programParameters {
    marvok::params::id::input,        marvok::params::id::drive,     marvok::params::id::bass,
    marvok::params::id::mid,          marvok::params::id::treble,    marvok::params::id::presence,
    marvok::params::id::depth,        marvok::params::id::master,    marvok::params::id::gateThreshold,
    marvok::params::id::odDrive,      marvok::params::id::odTone,    marvok::params::id::odLevel,
    marvok::params::id::hpCut,        marvok::params::id::lpCut,     marvok::params::id::gateEnabled,
    marvok::params::id::pedalEnabled, marvok::params::id::cabBypass, marvok::params::id::powerEnabled,
    marvok::params::id::tightMode,    marvok::params::id::mode,      marvok::params::id::oversampling,
    marvok::params::id::cabinet,
};

// One factory program: a name and the plain value of each parameter in programParameters, at the
// same position (a switch as 0 or 1, a choice as its index).
struct FactoryPreset
{
    const char* name;
    std::array<float, programParameters.size()> values;
};

// One write of a program: the parameter and the plain value it gets.
struct ProgramWrite
{
    marvok::params::ParameterId parameter;
    float value;
};

// A program as the writes that apply it, in order.
constexpr std::array<ProgramWrite, programParameters.size()> programWrites (const FactoryPreset& preset) noexcept
{
    std::array<ProgramWrite, programParameters.size()> writes {};
    for (std::size_t i = 0; i < writes.size(); ++i)
        writes[i] = { programParameters[i], preset.values[i] };
    return writes;
}

inline constexpr int numFactoryPresets = 7;

using FactoryPresetTable = std::array<FactoryPreset, numFactoryPresets>;

// The seven programs. Columns in the order of programParameters; switches are 0 (off) or 1 (on),
// choices their index.
// clang-format off
inline constexpr FactoryPresetTable factoryPresets {{
    //                    input drive  bass  mid   treble pres  depth master gateThr odDrv odTone odLvl hp     lp        gate pedal cabByp power tight mode os cab
    { "Marvok Default", { 0.0f, 18.0f, 0.0f,  0.0f,  0.0f, 2.0f, 3.0f, 3.0f, -60.0f,  8.0f, 5.0f, 6.0f, 40.0f,  9500.0f, 1,   1,    0,     1,    0,    2,   0, 1 } },
    { "Vintage Clean",  { 4.0f, 12.0f, 0.0f,  1.0f,  1.0f, 1.0f, 2.0f, 3.0f, -70.0f,  4.0f, 6.0f, 0.0f, 70.0f, 14000.0f, 1,   0,    0,     1,    0,    0,   0, 3 } },
    { "Blues Crunch",   { 6.0f, 17.0f, 1.0f,  2.0f, -1.0f, 1.0f, 2.0f, 4.0f, -65.0f,  7.0f, 5.0f, 1.0f, 75.0f, 11000.0f, 1,   1,    0,     1,    0,    0,   0, 0 } },
    { "Classic Rock",   { 7.0f, 21.0f, 2.0f,  1.0f,  0.0f, 3.0f, 3.0f, 4.0f, -60.0f,  8.0f, 4.0f, 1.0f, 80.0f, 10000.0f, 1,   0,    0,     1,    0,    2,   1, 0 } },
    { "Tight Rhythm",   { 5.0f, 22.0f, 1.0f, -1.0f,  2.0f, 2.0f, 1.0f, 5.0f, -55.0f,  6.0f, 5.0f, 0.0f, 75.0f, 12000.0f, 1,   0,    0,     1,    1,    1,   1, 1 } },
    { "Modern Metal",   { 5.0f, 29.0f, 2.0f, -3.0f,  3.0f, 4.0f, 4.0f, 6.0f, -54.0f,  9.0f, 6.0f, 0.0f, 70.0f, 13500.0f, 1,   0,    0,     1,    0,    2,   2, 2 } },
    { "Lead Solo",      { 8.0f, 25.0f, 0.0f,  2.0f,  1.0f, 4.0f, 3.0f, 4.0f, -62.0f, 10.0f, 6.0f, 2.0f, 80.0f, 11000.0f, 1,   1,    0,     1,    0,    2,   1, 2 } },
}};
// clang-format on

constexpr const FactoryPresetTable& getFactoryPresetTable() noexcept { return factoryPresets; }
