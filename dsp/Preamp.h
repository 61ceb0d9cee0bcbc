#pragma once

#include "dsp/ChainParameters.h"
#include "dsp/PreampValues.h"
#include "dsp/StageMajorPreamp.h"

#include <juce_dsp/juce_dsp.h>

// The preamp at the oversampled rate: the overdrive pedal, the tone stack, the fixed low shelf,
// four saturating stages of the chosen voicing with high-passes between them, the depth shelf
// and peak, and presence. It owns its filter memories and the six smoothers that act in it.
namespace marvok::dsp
{
// The block values for the chosen oversampling factor at the host rate: the voicing ("tightMode"
// picks the "Tight" row whatever "mode" says), the coefficients and the pedal's gains.
PreampBlockValues makePreampBlockValues (const ChainParameters& parameters, int factor, float hostRate) noexcept;

class Preamp
{
public:
    using ChannelState = PreampChannelState;

    struct Smoothers
    {
        LinearSmoother inputGain, driveGain, midGain, trebleGain, presenceGain, depthGain;
    };

    // Ramps of 0.02 s at the host rate, started at the knobs' present gains; memories cleared;
    // the work arrays sized for blocks of up to maxBlockSize host samples.
    void prepare (double sampleRate, int maxBlockSize, const ChainParameters& parameters);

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
    StageMajorPreamp stages;
};

// The smoothers with the knob each one follows, in the order they are started and given targets.
struct KnobBinding
{
    LinearSmoother Preamp::Smoothers::*smoother;
    float ChainParameters::*knob;
};

inline constexpr KnobBinding preampKnobBindings[] {
    { &Preamp::Smoothers::inputGain, &ChainParameters::input },
    { &Preamp::Smoothers::driveGain, &ChainParameters::drive },
    { &Preamp::Smoothers::midGain, &ChainParameters::mid },
    { &Preamp::Smoothers::trebleGain, &ChainParameters::treble },
    { &Preamp::Smoothers::presenceGain, &ChainParameters::presence },
    { &Preamp::Smoothers::depthGain, &ChainParameters::depth },
};
} // namespace marvok::dsp
