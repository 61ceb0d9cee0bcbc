#include "processor/PluginProcessor.h"

// Interim: preparation and release are filled in with the amplifier chain.
void MarvokAudioProcessor::prepareToPlay (double sampleRate, int)
{
    currentSampleRate = (float) sampleRate;
}

void MarvokAudioProcessor::releaseResources() {}

bool MarvokAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == out;
}
