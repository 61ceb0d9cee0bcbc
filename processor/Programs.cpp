#include "processor/PluginProcessor.h"

const FactoryPresetTable& MarvokAudioProcessor::getFactoryPresets() noexcept { return getFactoryPresetTable(); }

int MarvokAudioProcessor::getNumPrograms() { return numFactoryPresets; }
int MarvokAudioProcessor::getCurrentProgram() { return currentProgram; }

void MarvokAudioProcessor::setCurrentProgram (int index)
{
    if (index < 0 || index >= getNumPrograms())
        return;

    // A program names its built-in cabinet; any user file goes, even when "cabinet" keeps its value.
    cabinetSelector.dropUserFile();

    // Written through the host-notifying path so that the host, its automation and the editor
    // follow.
    for (const auto& write : programWrites (getFactoryPresets()[(size_t) index]))
        parameters.setPlain (write.parameter, write.value);

    currentProgram = index;
}

const juce::String MarvokAudioProcessor::getProgramName (int index)
{
    if (index < 0 || index >= getNumPrograms())
        return {};
    return getFactoryPresets()[(size_t) index].name;
}

// The factory programs keep their names.
void MarvokAudioProcessor::changeProgramName (int, const juce::String&) {}
