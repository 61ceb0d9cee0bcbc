#pragma once

#include "dsp/ChainParameters.h"

#include <juce_dsp/juce_dsp.h>

// The preamp at the oversampled rate: the overdrive pedal, the tone stack, the fixed low shelf,
// four saturating stages of the chosen voicing with high-passes between them, the depth shelf
// and peak, and presence. It owns its filter memories and the six smoothers that act in it.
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

// The block values for the chosen oversampling factor at the host rate: the voicing ("tightMode"
// picks the "Tight" row whatever "mode" says), the coefficients and the pedal's gains.
PreampBlockValues makePreampBlockValues (const ChainParameters& parameters, int factor, float hostRate) noexcept;

class Preamp
{
public:
    // One channel's memories.
    struct ChannelState
    {
        float pedalSplitState, pedalBandLowState, pedalBandHighState, pedalToneState, toneLowState, toneMidState,
            preampShelfState;
        float stageHighPassState[3]; // after stages 1, 2 and 3
        float depthShelfState, depthPeakX1, depthPeakX2, depthPeakY1, depthPeakY2, presenceState;
    };

    struct Smoothers
    {
        LinearSmoother inputGain, driveGain, midGain, trebleGain, presenceGain, depthGain;
    };

    // Ramps of 0.02 s at the host rate, started at the knobs' present gains; memories cleared.
    void prepare (double sampleRate, const ChainParameters& parameters) noexcept;

    // New smoother targets, once per block.
    void setTargets (const ChainParameters& parameters) noexcept;

    // Runs the preamp in place on an up-sampled block of n * factor samples per channel; the
    // smoothers move once per host sample.
    void process (juce::dsp::AudioBlock<float> oversampled, const PreampBlockValues& values) noexcept;

    const ChannelState& getChannelState (size_t channel) const noexcept { return channels[channel]; }
    const Smoothers& getSmoothers() const noexcept { return smoothers; }

private:
    Smoothers smoothers;
    ChannelState channels[2] {};
};
} // namespace marvok::dsp
