/*
 * Passes each block through the gate, preamp, cabinet and output stages in the order fixed by
 * runStages. prepare must come first, since process returns false without touching the audio until
 * then. process trims the block to the prepared channels and length, and the clip result travels
 * back from the output stage through runStages.
 */
#include "dsp/AmpChain.h"

namespace marvok::dsp
{
int AmpChain::prepare (const juce::dsp::ProcessSpec& spec, const ChainParameters& parameters)
{
    currentSampleRate = (float) spec.sampleRate;
    preparedSpec = spec;
    preparedSpec.numChannels = juce::jlimit (1u, 2u, spec.numChannels);

    const int latency = oversampling.prepare (preparedSpec);
    cabinet.prepare (preparedSpec);
    output.prepare (preparedSpec, parameters);
    preamp.prepare (spec.sampleRate, (int) spec.maximumBlockSize, parameters);
    noiseGate.prepare (currentSampleRate);
    return latency;
}

void AmpChain::release() noexcept { oversampling.release(); }

bool AmpChain::process (juce::dsp::AudioBlock<float> block, const ChainParameters& parameters) noexcept
{
    const auto channels = juce::jmin (block.getNumChannels(), (size_t) preparedSpec.numChannels);
    const auto chunkLength = (size_t) preparedSpec.maximumBlockSize;
    if (!isPrepared() || channels == 0 || chunkLength == 0)
        return false;

    const auto whole = block.getSubsetChannelBlock (0, channels);
    const auto n = whole.getNumSamples();
    bool clipped = false;
    // With a prepared size of 512, 1200 samples run as 512, 512 and 176. The call stands left of
    // || so that an early clip cannot short-circuit the later chunks.
    for (size_t start = 0; start < n; start += chunkLength)
        clipped = runStages (whole.getSubBlock (start, juce::jmin (chunkLength, n - start)), parameters) || clipped;
    return clipped;
}

bool AmpChain::runStages (juce::dsp::AudioBlock<float> block, const ChainParameters& parameters) noexcept
{
    noiseGate.process (block, isOn (parameters.gateEnabled), parameters.gateThreshold);

    const auto choice = (size_t) choiceIndex (parameters.oversampling, (int) OversamplingStage::numChoices - 1);
    const auto preampValues = makePreampBlockValues (parameters, oversampling.getFactor (choice), currentSampleRate);
    preamp.setTargets (parameters);
    output.setTargets (parameters);

    // Up, down and preampValues must share one choice, because the values are made for that
    // choice's factor.
    preamp.process (oversampling.up (choice, block), preampValues);
    oversampling.downAndAlign (choice, block);
    cabinet.process (block, isOn (parameters.cabBypass));
    return output.process (block, parameters);
}
} // namespace marvok::dsp
