/*
 * Makes deterministic test signals as float vectors and boils signals or JUCE buffers down to
 * single numbers a test can compare. The vector and buffer overloads of peak and rmsDb pass on to
 * the pointer-and-length forms, pluckedString starts from noise, and the counters of bad samples
 * share countIf. No state is kept between calls, so the same arguments give the same samples
 * again. toBuffer and channel copy between the vector form and the buffers a processor works on.
 */
#include "support/AudioTestSignals.h"

#include <cmath>
#include <cstring>
#include <random>

namespace marvok::test
{
// Each phase comes from the index in double precision, so rounding does not build up along a long
// signal as it would with a running phase. At 12000 Hz and 48000 samples a second the samples run
// 0, amplitude, about 0, -amplitude.
Signal sine (float frequency, double sampleRate, int numSamples, float amplitude)
{
    Signal s ((size_t) numSamples);
    for (int i = 0; i < numSamples; ++i)
        s[(size_t) i] = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate);
    return s;
}

Signal impulse (int numSamples, int position, float amplitude)
{
    Signal s ((size_t) numSamples, 0.0f);
    // A position outside the signal leaves it silent rather than writing out of bounds.
    if (position >= 0 && position < numSamples)
        s[(size_t) position] = amplitude;
    return s;
}

Signal noise (int numSamples, float amplitude, std::uint32_t seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> distribution (-amplitude, amplitude);
    Signal s ((size_t) numSamples);
    for (auto& x : s)
        x = distribution (random);
    return s;
}

Signal pluckedString (float frequency, double sampleRate, int numSamples, float amplitude, std::uint32_t seed)
{
    // The delay line has a whole number of samples, so the pitch is rounded: 110 Hz at 44100 gives
    // 400.9, hence 401 samples. At least two are needed for a sample to have a neighbour other
    // than itself.
    const auto period = (size_t) juce::jmax (2, (int) std::lround (sampleRate / frequency));
    Signal line = noise ((int) period, amplitude, seed);
    Signal s ((size_t) numSamples);
    for (size_t i = 0; i < s.size(); ++i)
    {
        const size_t k = i % period;
        s[i] = line[k];
        // The old value has already gone to the output; what is stored here is heard one period
        // later. The average of two neighbours dulls the tone, and 0.498 instead of 0.5 takes a
        // further 0.4 percent off each pass. The last slot wraps to slot 0, which this pass has
        // already updated.
        line[k] = 0.498f * (line[k] + line[(k + 1) % period]);
    }
    return s;
}

float peak (const float* samples, int numSamples)
{
    float m = 0.0f;
    // A NaN sample loses the comparison inside std::max and leaves m as it was, so a peak says
    // nothing about NaN; the counters below do.
    for (int i = 0; i < numSamples; ++i)
        m = std::max (m, std::abs (samples[i]));
    return m;
}

float peak (const Signal& signal) { return peak (signal.data(), (int) signal.size()); }

float peak (const juce::AudioBuffer<float>& buffer)
{
    float m = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        m = std::max (m, peak (buffer.getReadPointer (ch), buffer.getNumSamples()));
    return m;
}

float rmsDb (const float* samples, int numSamples)
{
    double sum = 0.0;
    for (int i = 0; i < numSamples; ++i)
        sum += (double) samples[i] * samples[i];
    const double rms = numSamples > 0 ? std::sqrt (sum / numSamples) : 0.0;
    // Silence and empty input have no logarithm, so they report a finite -400 that still compares
    // as very quiet. A constant 0.5 gives about -6 dB.
    return rms > 0.0 ? (float) (20.0 * std::log10 (rms)) : -400.0f;
}

float rmsDb (const Signal& signal) { return rmsDb (signal.data(), (int) signal.size()); }

// Correlating with both cosine and sine makes the result independent of phase. Over 24000 samples
// a sine of amplitude 0.5 sums to about 6000, and 2 * 6000 / 24000 gives back 0.5. This is exact
// only when the measured half holds whole cycles; otherwise other components leak in.
float magnitudeAt (const Signal& signal, float frequency, double sampleRate)
{
    const size_t start = signal.size() / 2;
    double re = 0.0, im = 0.0;
    for (size_t i = start; i < signal.size(); ++i)
    {
        const double phase = juce::MathConstants<double>::twoPi * frequency * (double) i / sampleRate;
        re += signal[i] * std::cos (phase);
        im += signal[i] * std::sin (phase);
    }
    const auto count = (double) (signal.size() - start);
    return count > 0 ? (float) (2.0 * std::sqrt (re * re + im * im) / count) : 0.0f;
}

// Zero has a class of its own, so silent samples do not count as denormals.
bool isDenormal (float value) { return std::fpclassify (value) == FP_SUBNORMAL; }

template <typename Predicate>
static int countIf (const float* samples, int numSamples, Predicate predicate)
{
    int count = 0;
    for (int i = 0; i < numSamples; ++i)
        count += predicate (samples[i]) ? 1 : 0;
    return count;
}

int countNaN (const float* samples, int numSamples)
{
    return countIf (samples, numSamples, [] (float x) { return std::isnan (x); });
}

int countInfinite (const float* samples, int numSamples)
{
    return countIf (samples, numSamples, [] (float x) { return std::isinf (x); });
}

int countDenormals (const float* samples, int numSamples) { return countIf (samples, numSamples, isDenormal); }

int countNonFinite (const juce::AudioBuffer<float>& buffer)
{
    int count = 0;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        count +=
            countIf (buffer.getReadPointer (ch), buffer.getNumSamples(), [] (float x) { return !std::isfinite (x); });
    return count;
}

bool sameBits (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    // Comparing bytes is stricter than == for zeros, as 0.0 and -0.0 differ, and looser for NaN,
    // as identical NaN patterns match.
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples())
            != 0)
            return false;
    return true;
}

int countClicks (const Signal& signal, float threshold)
{
    int count = 0;
    // A straight ramp gives zero here. One fault can count more than once: a step of height h
    // gives h and -h, and a lone spike gives h, -2h and h, so up to two and three clicks.
    for (size_t i = 2; i < signal.size(); ++i)
        if (std::abs (signal[i] - 2.0f * signal[i - 1] + signal[i - 2]) > threshold)
            ++count;
    return count;
}

juce::AudioBuffer<float> toBuffer (const Signal& signal, int numChannels)
{
    juce::AudioBuffer<float> buffer (numChannels, (int) signal.size());
    for (int ch = 0; ch < numChannels; ++ch)
        buffer.copyFrom (ch, 0, signal.data(), (int) signal.size());
    return buffer;
}

Signal channel (const juce::AudioBuffer<float>& buffer, int channelIndex)
{
    const float* p = buffer.getReadPointer (channelIndex);
    return Signal (p, p + buffer.getNumSamples());
}
} // namespace marvok::test
