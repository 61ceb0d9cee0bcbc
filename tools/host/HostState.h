#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace marvok::host
{
// The component state exactly as IComponent::getState writes it (what a DAW stores in its
// project), taken from and given to a plug-in hosted by JUCE's VST3 host, whose own state
// format wraps it in a "VST3PluginState" document.
juce::MemoryBlock getComponentState (juce::AudioPluginInstance& plugin);
bool setComponentState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& componentState);
} // namespace marvok::host
