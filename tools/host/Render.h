#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace marvok::host
{
struct RenderResult
{
    juce::AudioBuffer<float> output; // same length as the input, latency removed
    int latency = 0; // samples the plug-in reported after preparation
    double seconds = 0; // wall time spent in processBlock
};

// Called before each block with the index, in the processed stream, of the block's first sample:
// the place where a render automates parameters.
using BeforeBlock = std::function<void (int firstSample)>;

// Prepares the plug-in for the rate and block size with the input's channel count on both
// buses, then processes the input followed by `latency` zero samples and drops the first
// `latency` output samples, so output sample n lines up with input sample n.
RenderResult renderThrough (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input, double sampleRate,
                            int blockSize, bool compensateLatency = true, const BeforeBlock& beforeBlock = {});

float peakDecibels (const juce::AudioBuffer<float>& buffer);
float rmsDecibels (const juce::AudioBuffer<float>& buffer);

bool readWav (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate, juce::String& error);
bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate, juce::String& error);
} // namespace marvok::host
