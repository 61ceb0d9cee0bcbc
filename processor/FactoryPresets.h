#pragma once

#include "processor/ParameterTable.h"

#include <array>

// The parameters a program writes, in the order it writes them: 22 of the 23. Every program
// switches "powerEnabled" on and none touches "limiterEnabled".
inline constexpr std::array<marvok::params::ParameterId, 22> programParameters {
    marvok::params::id::input,        marvok::params::id::drive,        marvok::params::id::bass,
    marvok::params::id::mid,          marvok::params::id::treble,       marvok::params::id::presence,
    marvok::params::id::depth,        marvok::params::id::master,       marvok::params::id::gateThreshold,
    marvok::params::id::odDrive,      marvok::params::id::odTone,       marvok::params::id::odLevel,
    marvok::params::id::hpCut,        marvok::params::id::lpCut,        marvok::params::id::gateEnabled,
    marvok::params::id::pedalEnabled, marvok::params::id::cabBypass,    marvok::params::id::powerEnabled,
    marvok::params::id::tightMode,    marvok::params::id::mode,         marvok::params::id::oversampling,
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

const FactoryPresetTable& getFactoryPresetTable() noexcept;
