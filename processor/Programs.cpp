#include "processor/PluginProcessor.h"

// Interim: programs are listed; applying them comes with the program issue.
const FactoryPresetTable& MarvokAudioProcessor::getFactoryPresets() noexcept { return getFactoryPresetTable(); }

int MarvokAudioProcessor::getNumPrograms() { return numFactoryPresets; }
int MarvokAudioProcessor::getCurrentProgram() { return currentProgram; }
void MarvokAudioProcessor::setCurrentProgram (int) {}

const juce::String MarvokAudioProcessor::getProgramName (int index)
{
    if (index < 0 || index >= getNumPrograms())
        return {};
    return getFactoryPresets()[(size_t) index].name;
}

void MarvokAudioProcessor::changeProgramName (int, const juce::String&) {}
