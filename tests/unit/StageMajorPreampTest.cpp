// The chain with its stage-major preamp against the same stages with the sample-major reference
// preamp, rendered side by side: every program, every oversampling factor, three host rates,
// four block sizes, mono and stereo, with knob moves inside each render. Outputs and the
// preamp's states must agree to the bit.
#include "dsp/AmpChain.h"
#include "support/ReferenceChain.h"
#include "unit/ChainTestRig.h"

#include <gtest/gtest.h>

using namespace marvok::test;
using namespace marvok::dsp;

namespace
{
// Two different signals, so that a swap of the channels shows.
juce::AudioBuffer<float> testInput (int length, int channels, double rate)
{
    const Signal sources[] { pluckedString (110.0f, rate, length, 0.8f, 3), noise (length, 0.5f, 9) };
    juce::AudioBuffer<float> buffer (channels, length);
    for (int ch = 0; ch < channels; ++ch)
        buffer.copyFrom (ch, 0, sources[ch].data(), length);
    return buffer;
}

// Knob moves applied at a third and at two thirds of the render: ramps in every smoother of the
// preamp, the pedal and the voicing switched, "depth" across 0 dB.
const Setting movesInside[] {
    { { "input", 9.0f },
      { "drive", 30.0f },
      { "mid", -12.0f },
      { "treble", 10.0f },
      { "presence", -8.0f },
      { "depth", 11.0f },
      { "pedalEnabled", 1.0f },
      { "odTone", 7.5f },
      { "tightMode", 1.0f } },
    { { "input", -6.0f },
      { "drive", 4.0f },
      { "mid", 6.0f },
      { "treble", -9.0f },
      { "presence", 12.0f },
      { "depth", -4.0f },
      { "pedalEnabled", 0.0f },
      { "tightMode", 0.0f },
      { "mode", 2.0f } },
};

std::vector<float> stateFloats (const PreampChannelState& state)
{
    std::vector<float> all;
    appendFloats (all, state);
    return all;
}

struct Render
{
    int program, factorIndex;
    double rate;
    int blockSize, channels, length;
};

// Renders through both chains and compares the outputs and the preamp's states.
void renderBoth (const Render& r)
{
    // The parameter store: a program, then the knob moves, read as the chain reads them.
    ChainRig parameters (r.channels);
    parameters.apply (presetSetting (getFactoryPresetTable()[(size_t) r.program]));
    parameters.set ("oversampling", (float) r.factorIndex);

    const juce::dsp::ProcessSpec spec { r.rate, (juce::uint32) r.blockSize, (juce::uint32) r.channels };
    AmpChain chain;
    ReferenceChain reference;
    chain.prepare (spec, marvok::readChainParameters (parameters->parameters));
    reference.prepare (spec, marvok::readChainParameters (parameters->parameters));

    auto chainBuffer = testInput (r.length, r.channels, r.rate);
    auto referenceBuffer = chainBuffer;
    juce::ScopedNoDenormals noDenormals;
    for (int start = 0, move = 0; start < r.length; start += r.blockSize)
    {
        if (move < 2 && start >= (move + 1) * r.length / 3)
            parameters.apply (movesInside[move++]);
        const auto snapshot = marvok::readChainParameters (parameters->parameters);
        const auto n = (size_t) juce::jmin (r.blockSize, r.length - start);
        chain.process (juce::dsp::AudioBlock<float> (chainBuffer).getSubBlock ((size_t) start, n), snapshot);
        reference.process (juce::dsp::AudioBlock<float> (referenceBuffer).getSubBlock ((size_t) start, n), snapshot);
    }

    const auto where = ::testing::Message() << "program " << r.program << ", factor index " << r.factorIndex << ", "
                                            << r.rate << " Hz, block " << r.blockSize << ", " << r.channels << " ch";
    EXPECT_TRUE (sameBits (chainBuffer, referenceBuffer)) << where;
    for (size_t ch = 0; ch < 2; ++ch)
        EXPECT_EQ (stateFloats (chain.getPreamp().getChannelState (ch)),
                   stateFloats (reference.preamp.getChannelState (ch)))
            << where << ", channel " << ch;
    EXPECT_EQ (chain.getPreamp().getSmoothers().depthGain.getCurrentValue(),
               reference.preamp.getSmoothers().depthGain.getCurrentValue())
        << where;
}

void renderEveryConfiguration (int blockSize, int length)
{
    for (int program = 0; program < numFactoryPresets; ++program)
        for (int factorIndex = 0; factorIndex < 3; ++factorIndex)
            for (const double rate : { 44100.0, 48000.0, 96000.0 })
                for (const int channels : { 1, 2 })
                    renderBoth ({ program, factorIndex, rate, blockSize, channels, length });
}

// One test per block size, so that they run side by side. Small blocks cost the framework's
// oversamplers and convolution much more per sample, so their renders are shorter.
TEST (StageMajorPreamp, BlocksOfOneSampleRenderAsTheReference) { renderEveryConfiguration (1, 300); }
TEST (StageMajorPreamp, BlocksOf17SamplesRenderAsTheReference) { renderEveryConfiguration (17, 1020); }
TEST (StageMajorPreamp, BlocksOf64SamplesRenderAsTheReference) { renderEveryConfiguration (64, 3072); }
TEST (StageMajorPreamp, BlocksOf512SamplesRenderAsTheReference) { renderEveryConfiguration (512, 3072); }
} // namespace
