#include "processor/PluginProcessor.h"

// Interim: state save and restore are filled in with the state issue.
void MarvokAudioProcessor::getStateInformation (juce::MemoryBlock&) {}
void MarvokAudioProcessor::setStateInformation (const void*, int) {}
