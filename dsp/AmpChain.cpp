#include "dsp/AmpChain.h"

namespace marvok::dsp
{
int AmpChain::prepare (const juce::dsp::ProcessSpec& spec, const ChainParameters& parameters)
{
    currentSampleRate = (float) spec.sampleRate;
    auto chainSpec = spec;
    chainSpec.numChannels = juce::jlimit (1u, 2u, spec.numChannels);

    const int latency = oversampling.prepare (chainSpec);
    cabinet.prepare (chainSpec);
    output.prepare (chainSpec, parameters);
    preamp.prepare (spec.sampleRate, parameters);
    noiseGate.prepare (currentSampleRate);
    return latency;
}

void AmpChain::release() noexcept
{
    oversampling.release();
}

bool AmpChain::process (juce::dsp::AudioBlock<float> block, const ChainParameters& parameters) noexcept
{
    const auto& buffer = cabinet.getPreCabinetBuffer();
    const auto channels = juce::jmin (block.getNumChannels(), (size_t) buffer.getNumChannels());
    const auto pieceLength = (size_t) buffer.getNumSamples();
    if (! isPrepared() || channels == 0 || pieceLength == 0)
        return false;

    const auto whole = block.getSubsetChannelBlock (0, channels);
    bool clipped = false;
    for (size_t start = 0; start < whole.getNumSamples(); start += pieceLength)
        clipped = processPiece (whole.getSubBlock (start, juce::jmin (pieceLength, whole.getNumSamples() - start)),
                                parameters)
                  || clipped;
    return clipped;
}

bool AmpChain::processPiece (juce::dsp::AudioBlock<float> block, const ChainParameters& parameters) noexcept
{
    noiseGate.process (block, isOn (parameters.gateEnabled), parameters.gateThreshold);

    const auto choice = (size_t) choiceIndex (parameters.oversampling, (int) OversamplingStage::numChoices - 1);
    const auto preampValues = makePreampBlockValues (parameters, oversampling.getFactor (choice), currentSampleRate);
    preamp.setTargets (parameters);
    output.setTargets (parameters);

    preamp.process (oversampling.up (choice, block), preampValues);
    oversampling.downAndAlign (choice, block);
    cabinet.process (block, isOn (parameters.cabBypass));
    return output.process (block, parameters);
}
} // namespace marvok::dsp
