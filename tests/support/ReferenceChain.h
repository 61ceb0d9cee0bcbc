#pragma once

#include "dsp/AmpChain.h"
#include "support/ReferencePreamp.h"

// The chain as it ran before its preamp went stage-major, for the tests and the benchmarks.
namespace marvok::test
{
// AmpChain's stages in AmpChain's order, with the reference preamp in place of the chain's own.
struct ReferenceChain
{
    float rate = 44100.0f;
    dsp::NoiseGate noiseGate;
    dsp::OversamplingStage oversampling;
    ReferencePreamp preamp;
    dsp::CabinetStage cabinet;
    dsp::OutputStage output;

    void prepare (const juce::dsp::ProcessSpec& spec, const dsp::ChainParameters& parameters)
    {
        rate = (float) spec.sampleRate;
        oversampling.prepare (spec);
        cabinet.prepare (spec);
        output.prepare (spec, parameters);
        preamp.prepare (spec.sampleRate, parameters);
        noiseGate.prepare (rate);
    }

    // A block within the prepared size.
    void process (juce::dsp::AudioBlock<float> block, const dsp::ChainParameters& parameters)
    {
        noiseGate.process (block, dsp::isOn (parameters.gateEnabled), parameters.gateThreshold);
        const auto choice =
            (size_t) dsp::choiceIndex (parameters.oversampling, (int) dsp::OversamplingStage::numChoices - 1);
        const auto values = dsp::makePreampBlockValues (parameters, oversampling.getFactor (choice), rate);
        preamp.setTargets (parameters);
        output.setTargets (parameters);
        preamp.process (oversampling.up (choice, block), values);
        oversampling.downAndAlign (choice, block);
        cabinet.process (block, dsp::isOn (parameters.cabBypass));
        output.process (block, parameters);
    }
};
} // namespace marvok::test
