#pragma once

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <functional>
#include <string>

// What every audio benchmark here shares: the rate, the channel count, the counters and a
// looped input signal, so the chain and its components are timed on the same terms.
namespace marvok::bench
{
inline constexpr double sampleRate = 48000.0;
inline constexpr int numChannels = 2;

// Names of the two counters every audio benchmark reports.
inline constexpr const char* cpuPerAudioSecond = "ms_per_s"; // CPU milliseconds per second of audio
inline constexpr const char* realTimeFactor = "x_realtime"; // seconds of audio per CPU second
inline constexpr const char* nsPerValue = "ns_per_value"; // CPU nanoseconds per value of a curve

// Sets both counters from the amount of base-rate audio one iteration processes. Google Benchmark
// divides rate counters by the measured CPU time, so the figures follow the timing it reports.
void setAudioCounters (benchmark::State& state, int samplesPerIteration);

// A second of stereo input, looped block by block: a picked-string-like note at guitar level on
// the left, the same a little detuned on the right, with a faint noise floor.
class SignalFeed
{
public:
    explicit SignalFeed (double rate = sampleRate);

    // Copies the next block of the loop into the first samples of every channel of the buffer.
    void fill (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;

private:
    juce::AudioBuffer<float> source;
    int position = 0;
};
// Processes blocks through whatever holds the convolution until the response requested from it
// is in use and the framework's cross-fade to it is over, so that timing sees the steady state.
// The convolution's loader thread prepares the response; the switch happens in process().
// Returns the size of the response in use, 1 (the framework's empty response) if none arrived.
int waitForImpulseResponse (const juce::dsp::Convolution& convolution, int blockSize,
                            const std::function<void()>& processOneBlock, int timeoutMs = 5000);

// The timed loop: one block per iteration, its output kept alive, then the audio counters.
void timeBlocks (benchmark::State& state, const std::function<void()>& processOneBlock,
                 const juce::AudioBuffer<float>& output, int blockSize);
} // namespace marvok::bench
