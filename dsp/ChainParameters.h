#pragma once

#include <math.h>

// The plain parameter values that one block of the chain reads, taken once at the block's start.
// Knobs are in decibels, cuts in hertz, switches 0 or 1 (on above 0.5) and choices their index.
// The parameter table holds the defaults; the processor fills this from its store.
namespace marvok::dsp
{
struct ChainParameters
{
    float powerEnabled {};
    float gateEnabled {}, gateThreshold {};
    float oversampling {};
    float odTone {};
    float tightMode {}, mode {};
    float input {}, drive {}, bass {}, mid {}, treble {}, presence {}, depth {}, master {};
    float pedalEnabled {}, odDrive {}, odLevel {};
    float cabBypass {}, hpCut {}, lpCut {}, limiterEnabled {};
};

inline bool isOn (float switchValue) noexcept { return switchValue > 0.5f; }

// A choice's index: rounded, halves away from zero, and limited to 0..maxIndex.
inline int choiceIndex (float value, int maxIndex) noexcept
{
    const int index = (int) roundf (value);
    return index < 0 ? 0 : (index > maxIndex ? maxIndex : index);
}
} // namespace marvok::dsp
