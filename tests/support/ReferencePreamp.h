#pragma once

#include "dsp/Preamp.h"

namespace marvok::test
{
// The sample-major preamp: for each oversampled sample, every stage for each channel. Same
// interface and memories as the chain's preamp.
class ReferencePreamp
{
public:
    void prepare (double sampleRate, const dsp::ChainParameters& parameters) noexcept;
    void setTargets (const dsp::ChainParameters& parameters) noexcept;
    void process (juce::dsp::AudioBlock<float> oversampled, const dsp::PreampBlockValues& values) noexcept;

    const dsp::PreampChannelState& getChannelState (size_t channel) const noexcept { return channels[channel]; }
    const dsp::Preamp::Smoothers& getSmoothers() const noexcept { return smoothers; }

private:
    dsp::Preamp::Smoothers smoothers;
    dsp::PreampChannelState channels[2] {};
};
} // namespace marvok::test
