#pragma once

#include <juce_dsp/juce_dsp.h>

// The noise gate at the host rate, with its per-channel envelope and gain.
namespace marvok::dsp
{
class NoiseGate
{
public:
    struct ChannelState
    {
        float gateEnvelope, gateGain;
    };

    // Sets the rate and closes the gate: after preparation the first samples fade in.
    void prepare (float sampleRate) noexcept;

    // In place on every channel of the block (at most two). Host samples beyond +-1e30 and NaN
    // are limited here, at the chain's input.
    void process (juce::dsp::AudioBlock<float> block, bool gateOn, float thresholdDecibels) noexcept;

    const ChannelState& getChannelState (size_t channel) const noexcept { return channels[channel]; }

private:
    float rate = 44100.0f;
    ChannelState channels[2] {};
};
} // namespace marvok::dsp
