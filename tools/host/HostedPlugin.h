#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

namespace marvok::host
{
// Loads the bundle's effect through JUCE's VST3 host, prepared for the given rate and block size.
std::unique_ptr<juce::AudioPluginInstance> loadHostedPlugin (const juce::File& bundle, double sampleRate, int blockSize,
                                                             juce::String& error);

// Finds a hosted parameter by the plug-in's string ID ("drive"), by JUCE's hosted ID
// (the VST3 parameter number as text) or by its name ("Amp Drive", "Program").
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& idOrName);

// Converts a plain value ("24" dB, choice index 1) to the parameter's normalised value, using the
// range the plug-in reports: its step count for discrete parameters, otherwise the numbers its
// own texts give at 0 and 1. Nothing when the value lies outside that range.
std::optional<float> plainToNormalised (const juce::AudioProcessorParameter& param, double plain, juce::String& error);

// "id=value": looks the parameter up, converts and sets it, notifying the plug-in.
bool applySetting (juce::AudioPluginInstance& plugin, const juce::String& assignment, juce::String& error);

// Applies program index through the "Program" parameter with the normalised value index / (count - 1),
// also when the plug-in already reports that index (program 0 on a fresh instance).
bool selectProgram (juce::AudioPluginInstance& plugin, int index, juce::String& error);

// The hosted parameter's value, as the plug-in's text with its unit.
juce::String describeValue (const juce::AudioProcessorParameter& param);
} // namespace marvok::host
