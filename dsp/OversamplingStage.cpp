/*
 * Holds one oversampler and one padding delay per choice and runs a block through the chosen pair:
 * up hands out the up-sampled block, downAndAlign writes the result back and delays it. Both calls
 * for a block need the same choice, and prepare must have filled both arrays first.
 */
#include "dsp/OversamplingStage.h"

#include <cmath>

namespace marvok::dsp
{
namespace
{
int roundedUpLatency (const OversamplingStage::Oversampler& oversampler)
{
    // Rounding up keeps the padding a whole number of samples: 3.2 counts as 4.
    return (int) std::ceil (oversampler.getLatencyInSamples());
}
} // namespace

int OversamplingStage::prepare (const juce::dsp::ProcessSpec& spec)
{
    // Each old object goes right after its replacement is stored.
    int latency = 0;
    for (size_t k = 0; k < numChoices; ++k)
    {
        oversamplers[k] = std::make_unique<Oversampler> ((size_t) spec.numChannels, k + 1,
                                                         Oversampler::filterHalfBandPolyphaseIIR, true, true);
        auto& oversampler = *oversamplers[k];
        oversampler.initProcessing ((size_t) spec.maximumBlockSize);
        oversampler.reset();
        latency = juce::jmax (latency, roundedUpLatency (oversampler));
    }

    // A second loop, because the largest latency is known only once every oversampler exists.
    // Rounded latencies of 3, 4 and 5 give delays of 2, 1 and 0.
    for (size_t k = 0; k < numChoices; ++k)
    {
        latencyDelays[k] = std::make_unique<LatencyDelay> (latency + 2);
        auto& delay = *latencyDelays[k];
        delay.prepare (spec);
        delay.setDelay ((float) (latency - roundedUpLatency (*oversamplers[k])));
        delay.reset();
    }
    return latency;
}

void OversamplingStage::release() noexcept
{
    for (auto& oversampler : oversamplers)
        oversampler.reset();
    for (auto& delay : latencyDelays)
        delay.reset();
}

juce::dsp::AudioBlock<float> OversamplingStage::up (size_t choice, juce::dsp::AudioBlock<float> block) noexcept
{
    return oversamplers[choice]->processSamplesUp (block);
}

void OversamplingStage::downAndAlign (size_t choice, juce::dsp::AudioBlock<float> block) noexcept
{
    oversamplers[choice]->processSamplesDown (block);

    auto& delay = *latencyDelays[choice];
    const auto n = block.getNumSamples();
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        float* samples = block.getChannelPointer (ch);
        for (size_t i = 0; i < n; ++i)
        {
            // Pushing before popping lets a delay of zero return the sample just written.
            delay.pushSample ((int) ch, samples[i]);
            samples[i] = delay.popSample ((int) ch);
        }
    }
}
} // namespace marvok::dsp
