#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

// Signal makers and measurements shared by the audio tests.
namespace marvok::test
{
using Signal = std::vector<float>;

Signal sine (float frequency, double sampleRate, int numSamples, float amplitude);
Signal impulse (int numSamples, int position = 0, float amplitude = 1.0f);
// Uniform white noise in [-amplitude, amplitude], reproducible from the seed.
Signal noise (int numSamples, float amplitude, std::uint32_t seed = 1);
// A Karplus-Strong string: a decaying, harmonic-rich note like a picked guitar string.
Signal pluckedString (float frequency, double sampleRate, int numSamples, float amplitude, std::uint32_t seed = 7);

float peak (const float* samples, int numSamples);
float peak (const Signal& signal);
float peak (const juce::AudioBuffer<float>& buffer);
float rmsDb (const float* samples, int numSamples);
float rmsDb (const Signal& signal);

// Amplitude of the component at one frequency, measured over the second half of the signal so
// a filter's start-up transient has died away.
float magnitudeAt (const Signal& signal, float frequency, double sampleRate);

bool isDenormal (float value);
int countNaN (const float* samples, int numSamples);
int countInfinite (const float* samples, int numSamples);
int countDenormals (const float* samples, int numSamples);
int countNonFinite (const juce::AudioBuffer<float>& buffer);
// Whether the two buffers are the same size and hold the same bits, channel by channel.
bool sameBits (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);

// Samples where the second difference exceeds the threshold: a step or a spike in a signal that
// should be smooth.
int countClicks (const Signal& signal, float threshold);

// A buffer whose every channel holds the signal.
juce::AudioBuffer<float> toBuffer (const Signal& signal, int numChannels);
Signal channel (const juce::AudioBuffer<float>& buffer, int channelIndex);
} // namespace marvok::test
