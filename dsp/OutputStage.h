#pragma once

#include "dsp/ChainParameters.h"

#include <juce_dsp/juce_dsp.h>

// The output section at the host rate: high-pass and low-pass cuts, the bass shelf, the fixed
// gain, master and drive compensation, the soft clip that notes clipping, and the limiter.
namespace marvok::dsp
{
class OutputStage
{
public:
    using LinearSmoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    struct ChannelState
    {
        float outputLowPassState, outputBassShelfState, outputHighPassState, outputHighPassLastInput;
    };

    struct Smoothers
    {
        LinearSmoother bassGain, masterGain;
    };

    // The limiter at -1 dB with a 60 ms release; the smoothers start at the present gains of
    // "bass" and "master" with 0.02 s ramps; memories cleared.
    void prepare (const juce::dsp::ProcessSpec& spec, const ChainParameters& parameters);

    void setTargets (const ChainParameters& parameters) noexcept;

    // Returns whether a sample reached the clip level before the soft clip. The limiter runs only
    // while it is switched on, so its state stands still while it is off.
    bool process (juce::dsp::AudioBlock<float> block, const ChainParameters& parameters) noexcept;

    const ChannelState& getChannelState (size_t channel) const noexcept { return channels[channel]; }
    const Smoothers& getSmoothers() const noexcept { return smoothers; }
    const juce::dsp::Limiter<float>& getLimiter() const noexcept { return outputLimiter; }

private:
    bool runOutputLoop (juce::dsp::AudioBlock<float> block, const ChainParameters& parameters) noexcept;

    float rate = 44100.0f;
    juce::dsp::Limiter<float> outputLimiter;
    Smoothers smoothers;
    ChannelState channels[2] {};
};
} // namespace marvok::dsp
