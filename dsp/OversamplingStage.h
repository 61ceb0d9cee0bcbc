#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <memory>

// The three oversamplers (2x, 4x, 8x, one per "oversampling" choice) and the delay lines that pad
// each one's latency up to the largest, so that switching the factor never moves the signal in time.
namespace marvok::dsp
{
class OversamplingStage
{
public:
    using Oversampler = juce::dsp::Oversampling<float>;
    using LatencyDelay = juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear>;
    static constexpr size_t numChoices = 3;

    // Builds the oversamplers and delay lines for the given channel count and block size and
    // returns the common latency in host samples.
    int prepare (const juce::dsp::ProcessSpec& spec);

    // Frees the oversamplers and delay lines: the chain passes blocks through until prepared again.
    void release() noexcept;

    bool isPrepared() const noexcept { return oversamplers[0] != nullptr; }

    int getFactor (size_t choice) const noexcept { return (int) oversamplers[choice]->getOversamplingFactor(); }

    // Up-samples the block with the chosen oversampler; the result is the oversampler's own block.
    juce::dsp::AudioBlock<float> up (size_t choice, juce::dsp::AudioBlock<float> block) noexcept;

    // Down-samples back into the block and pads it to the common latency.
    void downAndAlign (size_t choice, juce::dsp::AudioBlock<float> block) noexcept;

    const Oversampler* getOversampler (size_t choice) const noexcept { return oversamplers[choice].get(); }
    const LatencyDelay* getLatencyDelay (size_t choice) const noexcept { return latencyDelays[choice].get(); }

private:
    std::array<std::unique_ptr<Oversampler>, numChoices> oversamplers;
    std::array<std::unique_ptr<LatencyDelay>, numChoices> latencyDelays;
};
} // namespace marvok::dsp
