#pragma once

#include "dsp/Preamp.h"
#include "processor/PluginProcessor.h"

// The stages of one pass of the amplifier chain over a block of at most the prepared size.
// They are free functions on the processor's members so tests can drive each one on its own.
namespace marvok::chain
{
using Block = juce::dsp::AudioBlock<float>;

// The output section's two gain smoothers with the parameter whose decibel value each one
// follows, in the order in which they are started and given targets.
struct SmootherBinding
{
    juce::SmoothedValue<float> MarvokAudioProcessor::*smoother;
    params::FloatId parameterId;
};

inline constexpr SmootherBinding gainSmoothers[] {
    { &MarvokAudioProcessor::bassGain, params::id::bass },
    { &MarvokAudioProcessor::masterGain, params::id::master },
};

// The decibel values of the preamp's knobs.
dsp::PreampKnobs readPreampKnobs (const MarvokAudioProcessor& p) noexcept;

// Everything computed once per block for the stages after the gate.
struct BlockValues
{
    int oversamplingIndex = 0;
    dsp::PreampBlockValues preamp {};
    float driveCompensation = 1.0f;
};

// The whole chain from the gate to the clip flag, for a powered, prepared processor.
void processPiece (MarvokAudioProcessor& p, Block block);

// Noise gate at the host rate, in place.
void applyNoiseGate (MarvokAudioProcessor& p, Block block) noexcept;

// Choices, cabinet switch, coefficients and smoother targets of one block.
BlockValues beginBlock (MarvokAudioProcessor& p);

// Down-sampling, latency alignment, cabinet and bypass.
void runCabinetSection (MarvokAudioProcessor& p, const BlockValues& values, Block block) noexcept;

// Cuts, bass shelf, gains and soft clip at the host rate; returns whether a sample reached the
// clip level before the soft clip.
bool runOutputLoop (MarvokAudioProcessor& p, const BlockValues& values, Block block) noexcept;
} // namespace marvok::chain
