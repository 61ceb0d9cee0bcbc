/*
 * Connects the host's audio callbacks to the effect chain and the cabinet switch. Preparation
 * makes any due cabinet switch, then prepares the chain and reports its latency. Each block takes
 * one parameter snapshot, lets the cabinet selector act, then processes the input channels in
 * place. Clipping is passed on through an atomic flag that stays set until someone consumes it.
 */
#include "processor/PluginProcessor.h"

void MarvokAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) samplesPerBlock,
                                        (juce::uint32) juce::jmax (0, getTotalNumInputChannels()) };
    // Before the convolution is prepared, so that a cabinet already due plays from the first block.
    cabinetSelector.switchBeforePreparation();
    setLatencySamples (chain.prepare (spec, readChainParameters (parameters)));
}

void MarvokAudioProcessor::releaseResources() { chain.release(); }

// Accepts mono to mono and stereo to stereo only.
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

    // Output channels without an input may hold stale data, so they are silenced before any early
    // return.
    for (int ch = numIns; ch < numOuts; ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());

    // An unprepared chain leaves the input channels unchanged.
    if (numIns == 0 || !chain.isPrepared())
        return;

    const auto values = readChainParameters (parameters);
    // Returning here also postpones cabinet switches until power is back on.
    if (values.powerEnabled < 0.5f)
    {
        buffer.clear();
        return;
    }

    cabinetSelector.switchForBlock();

    const auto inputs = juce::dsp::AudioBlock<float> (buffer).getSubsetChannelBlock (0, (size_t) numIns);
    if (chain.process (inputs, values))
        outputClipped.store (true, std::memory_order_release);
}

// Reads and clears in one atomic step, so a clip reported meanwhile is not lost.
bool MarvokAudioProcessor::consumeClipFlag() noexcept { return outputClipped.exchange (false); }
