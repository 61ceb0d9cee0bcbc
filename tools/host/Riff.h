#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace marvok::host
{
// A deterministic plucked-string guitar riff (Karplus-Strong strings, palm-muted chugs and
// ringing power chords), mono, peaking near -6 dBFS: the demo signal, so no recording ships.
juce::AudioBuffer<float> synthesiseRiff (double sampleRate, double seconds);
} // namespace marvok::host
