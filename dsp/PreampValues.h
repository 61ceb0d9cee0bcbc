#pragma once

#include "dsp/AmpMath.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The values the preamp works with: its coefficients, what it needs of one block, its memories
// and what its smoothers give for each host sample.
namespace marvok::dsp
{
using LinearSmoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

// One-pole coefficients of the preamp, all at the oversampled rate.
struct PreampCoefficients
{
    float toneLow, toneMid, preampShelf, pedalSplit, pedalBandLow, pedalBandHigh, pedalTone, depthShelf, presence,
        stageHighPass;
};

PreampCoefficients makePreampCoefficients (float oversampledRate, float odTone, int voicingRow) noexcept;

// What the preamp needs of one block, computed once at its start.
struct PreampBlockValues
{
    int factor = 2;
    float oversampledRate = 88200.0f;
    int voicingRow = 0;
    PreampCoefficients coefficients {};
    bool pedalOn = false;
    float pedalDriveGain = 1.0f;
    float pedalLevelGain = 1.0f;
};

// One channel's preamp memories.
struct PreampChannelState
{
    float pedalSplitState, pedalBandLowState, pedalBandHighState, pedalToneState, toneLowState, toneMidState,
        preampShelfState;
    float stageHighPassState[3]; // after stages 1, 2 and 3
    float depthShelfState, depthPeakX1, depthPeakX2, depthPeakY1, depthPeakY2, presenceState;
};

// What the smoothers give for one host sample, shared by its oversampled samples and channels.
struct PreampSampleValues
{
    float mid, treble, presence, depth, preampGain;
    BiquadCoefficients peak;
};
} // namespace marvok::dsp
