/*
 * Supplies the benchmarks with a repeatable stereo test signal, a warm-up for convolutions and the
 * timed loop with its counters. A SignalFeed renders one second of input when it is built, and
 * fill() then merely copies from it, so the cost of synthesis stays out of the timing. A benchmark
 * with a convolution calls waitForImpulseResponse() before timeBlocks(), which ends by setting the
 * counters.
 */
#include "bench/BenchAudio.h"

#include <cmath>

namespace marvok::bench
{
void setAudioCounters (benchmark::State& state, int samplesPerIteration)
{
    const double audioSeconds = samplesPerIteration / sampleRate;
    // Inverting turns audio per CPU time into CPU time per audio, and 1.0e-3 makes it
    // milliseconds: 480 samples are 0.01 s, so 0.1 ms of CPU per iteration gives 10 ms/s and a
    // real-time factor of 100.
    state.counters[cpuPerAudioSecond] = benchmark::Counter (
        audioSeconds * 1.0e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters[realTimeFactor] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

namespace
{
// Harmonics of a plucked note whose level fades and comes back within the loop, so the gate
// and the saturating stages see both loud and quiet passages.
float pluck (double t, double frequency)
{
    const double phase = juce::MathConstants<double>::twoPi * frequency * t;
    const double envelope = 0.15 + 0.35 * std::exp (-4.0 * std::fmod (t, 0.5));
    double sum = 0.0;
    for (int harmonic = 1; harmonic <= 6; ++harmonic)
        sum += std::sin (harmonic * phase) / harmonic;
    return (float) (envelope * sum * 0.5);
}
} // namespace

SignalFeed::SignalFeed (double rate) : source (numChannels, (int) rate)
{
    // The fixed seed gives feeds of the same rate the same noise, so their timings can be
    // compared.
    juce::Random random (17);
    for (int i = 0; i < source.getNumSamples(); ++i)
    {
        const double t = i / rate;
        source.setSample (0, i, pluck (t, 110.0) + 0.001f * (random.nextFloat() - 0.5f));
        source.setSample (1, i, pluck (t, 110.4) + 0.001f * (random.nextFloat() - 0.5f));
    }
}

void SignalFeed::fill (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    for (int done = 0; done < numSamples;)
    {
        // Cuts the copy at the end of the loop: from position 47900 of 48000, a block of 512 takes
        // 100 samples, then 412 from the start, and leaves position at 412.
        const int length = juce::jmin (numSamples - done, source.getNumSamples() - position);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.copyFrom (ch, done, source, ch % numChannels, position, length);
        done += length;
        position = (position + length) % source.getNumSamples();
    }
}
int waitForImpulseResponse (const juce::dsp::Convolution& convolution, int blockSize,
                            const std::function<void()>& processOneBlock, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (convolution.getCurrentIRSize() <= 1 && juce::Time::getMillisecondCounter() < deadline)
    {
        processOneBlock();
        juce::Thread::sleep (1);
    }

    // The framework cross-fades to a new response over 50 ms: run well past that.
    for (int done = 0; done < (int) (0.2 * sampleRate); done += blockSize)
        processOneBlock();

    return convolution.getCurrentIRSize();
}
void timeBlocks (benchmark::State& state, const std::function<void()>& processOneBlock,
                 const juce::AudioBuffer<float>& output, int blockSize)
{
    for (auto _ : state)
    {
        processOneBlock();
        benchmark::DoNotOptimize (output.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    setAudioCounters (state, blockSize);
}
} // namespace marvok::bench
