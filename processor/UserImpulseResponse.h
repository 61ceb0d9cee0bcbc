#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

// Reading a user's impulse-response file on a thread that may take its time (never the audio
// thread). The convolution would take any file JUCE's reader opens, so the limits below keep
// out files that cannot make a sensible cabinet.
namespace marvok::userir
{
// The convolution's memory and its per-block work on the audio thread grow with the length of
// the response (uniform partitions, no length limit): a ten-minute file would take gigabytes
// and far more than a block's time. Cabinet responses are a few hundred milliseconds at most.
inline constexpr double maximumSeconds = 1.0;
inline constexpr double minimumSampleRate = 8000.0;
inline constexpr double maximumSampleRate = 768000.0;
inline constexpr unsigned int maximumChannels = 8;

// Below this level throughout, the convolution's trimming leaves a single zero sample: a silent
// cabinet. It is the convolution's own trim threshold (-80 dB).
inline constexpr float silenceThreshold = 1.0e-4f;

// Decodes the first channel of a WAV file. Returns false, leaving both outputs alone, when the
// file does not exist, is a directory, has another extension, is no readable WAV, has an
// implausible channel count, sample rate or sample size, has a chunk that claims more bytes than
// the file holds, holds no frames, is longer than maximumSeconds, holds samples that are not
// finite or too large to normalise, or is silent.
bool readUserImpulseResponse (const juce::File& file, juce::AudioBuffer<float>& samples, double& sampleRate);
} // namespace marvok::userir
