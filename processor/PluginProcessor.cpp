#include "processor/PluginProcessor.h"

namespace
{
// The store builds its adapters from the unsnapped default ("input" would read 9.5e-07 dB
// instead of 0). Writing each parameter's own value once makes the store re-read it snapped.
void snapFreshValues (juce::AudioProcessorValueTreeState& store)
{
    for (auto* parameter : store.processor.getParameters())
        parameter->setValue (parameter->getValue());
}
} // namespace

MarvokAudioProcessor::MarvokAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "PARAMETERS", createParameterLayout())
{
    snapFreshValues (apvts);
    loadBuiltInCabinet (1);
}

MarvokAudioProcessor::~MarvokAudioProcessor() = default;

const juce::String MarvokAudioProcessor::getName() const { return "Marvok"; }

double MarvokAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool MarvokAudioProcessor::acceptsMidi() const { return false; }
bool MarvokAudioProcessor::producesMidi() const { return false; }
bool MarvokAudioProcessor::isMidiEffect() const { return false; }

bool MarvokAudioProcessor::hasEditor() const { return true; }

juce::AudioProcessorEditor* MarvokAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

// The VST3 client's entry: a new processor, owned by the caller.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MarvokAudioProcessor();
}
