#include "processor/PluginProcessor.h"
#include "processor/ResourceTable.h"

MarvokAudioProcessor::MarvokAudioProcessor() :
    juce::AudioProcessor (BusesProperties()
                              .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                              .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
    apvts (*this, nullptr, "PARAMETERS", createParameterLayout())
{
    cabinetSelector.requestDefaultCabinet();
}

MarvokAudioProcessor::~MarvokAudioProcessor() = default;

const juce::String MarvokAudioProcessor::getName() const { return "Marvok"; }

double MarvokAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool MarvokAudioProcessor::acceptsMidi() const { return false; }
bool MarvokAudioProcessor::producesMidi() const { return false; }
bool MarvokAudioProcessor::isMidiEffect() const { return false; }

bool MarvokAudioProcessor::hasEditor() const { return true; }

// createEditor is defined beside the editor (editor/PluginEditor.cpp), so that the processor
// builds without it.

const char* MarvokAudioProcessor::getCabinetResourceName (int cabinetIndex) noexcept
{
    return marvok::resources::cabinetResourceName (cabinetIndex);
}

// The VST3 client's entry: a new processor, owned by the caller.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new MarvokAudioProcessor(); }
