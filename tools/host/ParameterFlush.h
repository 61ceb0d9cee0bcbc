#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Steinberg::Vst
{
class IComponent;
}

namespace marvok::host
{
// The VST3 component behind a plug-in instance loaded through JUCE's VST3 host, or null.
Steinberg::Vst::IComponent* findVst3Component (juce::AudioPluginInstance& plugin);

// A JUCE plug-in reports the values it set itself off its own message thread (a program
// applied through the "Program" parameter sets every parameter) as output parameter changes of
// its next process call, and JUCE's host hands those back to the edit controller, which writes
// them into the processor again. Left to the first rendered block, that echo undoes whatever
// the host set after the program. This makes the VST3 parameter flush (a process call with no
// audio) now and hands the reported values to the host's parameters, so the plug-in and the
// host agree before anything else is set.
void flushParameterChanges (juce::AudioPluginInstance& plugin);
} // namespace marvok::host
