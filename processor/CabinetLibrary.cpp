#include "processor/PluginProcessor.h"
#include "processor/ResourceTable.h"

// Interim: the cabinet library's operations are filled in with the resource table.
const char* MarvokAudioProcessor::getCabinetResourceName (int cabinetIndex) noexcept
{
    return marvok::resources::cabinetResourceNames[(size_t) juce::jlimit (0, 3, cabinetIndex)];
}

void MarvokAudioProcessor::loadBuiltInCabinet (int) {}
void MarvokAudioProcessor::selectBuiltInCabinet (int) {}
bool MarvokAudioProcessor::loadCustomImpulseResponse (const juce::File&) { return false; }
void MarvokAudioProcessor::switchCabinetForBlock() noexcept {}
