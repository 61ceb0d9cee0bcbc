#pragma once

#include "processor/PluginProcessor.h"

#include <string>
#include <vector>

// What tests do to a processor the way a host does it: save and restore its state, write a
// parameter, read all of them.
namespace marvok::test
{
juce::MemoryBlock save (juce::AudioProcessor& processor);
void restore (juce::AudioProcessor& processor, const juce::MemoryBlock& block);

// Writes a plain value the way a host or the editor does: normalised, through the parameter,
// whose store snaps it.
void setPlain (MarvokAudioProcessor& processor, params::ParameterId id, float plainValue);

// A state block written byte by byte ("VC2!", the stored length, the text), so that tests can
// give it any length field and text.
juce::MemoryBlock stateContainer (const std::string& text, juce::int64 storedLength, bool terminator = true);
juce::MemoryBlock stateContainer (const std::string& text);

// The 23 plain values in host order.
std::vector<float> allPlainValues (const MarvokAudioProcessor& processor);
} // namespace marvok::test
