#include "processor/PluginProcessor.h"

namespace
{
namespace id = marvok::params::id;

// Where each value of the chain's snapshot comes from.
struct SnapshotField
{
    float marvok::dsp::ChainParameters::*field;
    marvok::params::ParameterId parameter;
};

// clang-format off
constexpr SnapshotField snapshotFields[] {
    { &marvok::dsp::ChainParameters::powerEnabled,   id::powerEnabled },
    { &marvok::dsp::ChainParameters::gateEnabled,    id::gateEnabled },
    { &marvok::dsp::ChainParameters::gateThreshold,  id::gateThreshold },
    { &marvok::dsp::ChainParameters::oversampling,   id::oversampling },
    { &marvok::dsp::ChainParameters::odTone,         id::odTone },
    { &marvok::dsp::ChainParameters::tightMode,      id::tightMode },
    { &marvok::dsp::ChainParameters::mode,           id::mode },
    { &marvok::dsp::ChainParameters::input,          id::input },
    { &marvok::dsp::ChainParameters::drive,          id::drive },
    { &marvok::dsp::ChainParameters::bass,           id::bass },
    { &marvok::dsp::ChainParameters::mid,            id::mid },
    { &marvok::dsp::ChainParameters::treble,         id::treble },
    { &marvok::dsp::ChainParameters::presence,       id::presence },
    { &marvok::dsp::ChainParameters::depth,          id::depth },
    { &marvok::dsp::ChainParameters::master,         id::master },
    { &marvok::dsp::ChainParameters::pedalEnabled,   id::pedalEnabled },
    { &marvok::dsp::ChainParameters::odDrive,        id::odDrive },
    { &marvok::dsp::ChainParameters::odLevel,        id::odLevel },
    { &marvok::dsp::ChainParameters::cabBypass,      id::cabBypass },
    { &marvok::dsp::ChainParameters::hpCut,          id::hpCut },
    { &marvok::dsp::ChainParameters::lpCut,          id::lpCut },
    { &marvok::dsp::ChainParameters::limiterEnabled, id::limiterEnabled },
};
// clang-format on
} // namespace

marvok::dsp::ChainParameters MarvokAudioProcessor::readChainParameters() const noexcept
{
    marvok::dsp::ChainParameters snapshot;
    for (const auto& row : snapshotFields)
        snapshot.*row.field = parameters.plain (row.parameter);
    return snapshot;
}

void MarvokAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) samplesPerBlock,
                                        (juce::uint32) juce::jmax (0, getTotalNumInputChannels()) };
    // Before the convolution is prepared, so that a cabinet already due plays from the first block.
    handDueCabinetToConvolution();
    setLatencySamples (chain.prepare (spec, readChainParameters()));
}

void MarvokAudioProcessor::releaseResources()
{
    chain.release();
}

bool MarvokAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == out;
}

void MarvokAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numChannels = buffer.getNumChannels();
    const int numIns = juce::jmin (getTotalNumInputChannels(), numChannels);
    const int numOuts = juce::jmin (getTotalNumOutputChannels(), numChannels);

    for (int ch = numIns; ch < numOuts; ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());

    if (numIns == 0 || ! chain.isPrepared())
        return;

    const auto values = readChainParameters();
    if (values.powerEnabled < 0.5f)
    {
        buffer.clear();
        return;
    }

    switchCabinetForBlock();

    const auto inputs = juce::dsp::AudioBlock<float> (buffer).getSubsetChannelBlock (0, (size_t) numIns);
    if (chain.process (inputs, values))
        outputClipped.store (true, std::memory_order_release);
}

bool MarvokAudioProcessor::consumeClipFlag() noexcept
{
    return outputClipped.exchange (false);
}
