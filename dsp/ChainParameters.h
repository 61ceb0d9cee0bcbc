#pragma once

#include <math.h>

// The plain parameter values that one block of the chain reads, taken once at the block's start.
// Knobs are in decibels, cuts in hertz, switches 0 or 1 (on above 0.5) and choices their index.
namespace marvok::dsp
{
struct ChainParameters
{
    float powerEnabled = 1.0f;
    float gateEnabled = 1.0f, gateThreshold = -60.0f;
    float oversampling = 0.0f;
    float odTone = 5.0f;
    float tightMode = 0.0f, mode = 2.0f;
    float input = 0.0f, drive = 18.0f, bass = 0.0f, mid = 0.0f, treble = 0.0f, presence = 2.0f, depth = 3.0f,
          master = 0.0f;
    float pedalEnabled = 1.0f, odDrive = 8.0f, odLevel = 6.0f;
    float cabBypass = 0.0f, hpCut = 40.0f, lpCut = 9500.0f, limiterEnabled = 1.0f;
};

inline bool isOn (float switchValue) noexcept { return switchValue > 0.5f; }

// A choice's index: rounded, halves away from zero, and limited to 0..maxIndex.
inline int choiceIndex (float value, int maxIndex) noexcept
{
    const int index = (int) roundf (value);
    return index < 0 ? 0 : (index > maxIndex ? maxIndex : index);
}
} // namespace marvok::dsp
