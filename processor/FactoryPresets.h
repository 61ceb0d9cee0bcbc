#pragma once

#include <array>

// One factory program: plain values of 22 of the 23 parameters. "powerEnabled" is always
// switched on by a program and "limiterEnabled" is never touched, so neither has a field.
struct FactoryPreset
{
    const char* name;
    float input, drive, bass, mid, treble, presence, depth, master;
    float gateThreshold, odDrive, odTone, odLevel, hpCut, lpCut;
    bool gateEnabled, pedalEnabled, cabBypass, tightMode;
    int mode, oversampling, cabinet;
};

inline constexpr int numFactoryPresets = 7;

using FactoryPresetTable = std::array<FactoryPreset, numFactoryPresets>;

const FactoryPresetTable& getFactoryPresetTable() noexcept;
