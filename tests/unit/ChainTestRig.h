#pragma once

#include "processor/PluginProcessor.h"
#include "support/AudioTestSignals.h"

#include <memory>
#include <stdexcept>

// A processor under test with helpers to set plain parameter values and render signals.
namespace marvok::test
{
class ChainRig
{
public:
    explicit ChainRig (int numChannels = 2)
    {
        if (numChannels == 1)
        {
            juce::AudioProcessor::BusesLayout mono;
            mono.inputBuses.add (juce::AudioChannelSet::mono());
            mono.outputBuses.add (juce::AudioChannelSet::mono());
            processor->setBusesLayout (mono);
        }
    }

    MarvokAudioProcessor& operator*() { return *processor; }
    MarvokAudioProcessor* operator->() { return processor.get(); }

    // Sets a parameter by its plain value (dB, Hz, a choice index, 0 or 1 for a switch).
    ChainRig& set (const char* id, float plainValue)
    {
        auto* parameter = processor->apvts.getParameter (id);
        if (parameter == nullptr)
            throw std::invalid_argument (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
        return *this;
    }

    ChainRig& prepare (double sampleRate, int blockSize)
    {
        processor->prepareToPlay (sampleRate, blockSize);
        return *this;
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    }

    // Processes the buffer in place in consecutive blocks of blockSize samples.
    void render (juce::AudioBuffer<float>& buffer, int blockSize)
    {
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            const int length = juce::jmin (blockSize, buffer.getNumSamples() - start);
            juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
            process (piece);
        }
    }

    // Renders the signal on every channel and returns channel 0 of the result.
    Signal render (const Signal& input, int blockSize)
    {
        auto buffer = toBuffer (input, processor->getTotalNumInputChannels());
        render (buffer, blockSize);
        return channel (buffer, 0);
    }

private:
    std::unique_ptr<MarvokAudioProcessor> processor = std::make_unique<MarvokAudioProcessor>();
};
} // namespace marvok::test
