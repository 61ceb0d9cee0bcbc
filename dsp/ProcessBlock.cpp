#include "processor/PluginProcessor.h"

// Interim: the block passes through until the amplifier chain lands.
void MarvokAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    for (auto ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());
}

bool MarvokAudioProcessor::consumeClipFlag() noexcept
{
    return outputClipped.exchange (false);
}
