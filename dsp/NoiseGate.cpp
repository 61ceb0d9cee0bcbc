#include "dsp/NoiseGate.h"

#include "dsp/AmpMath.h"

#include <cmath>
#include <math.h>

namespace marvok::dsp
{
namespace
{
// Samples far beyond any real signal, or not numbers at all, would overflow the oversampling
// filters and leave NaN in every filter state until the next preparation. They are limited
// here; anything within +-1e30 passes untouched.
inline constexpr float hostSampleLimit = 1e30f;

float limitHostSample (float x) noexcept
{
    if (x != x)
        return 0.0f;
    return juce::jlimit (-hostSampleLimit, hostSampleLimit, x);
}

void gateChannel (float* samples, size_t numSamples, NoiseGate::ChannelState& s, bool gateOn, float threshold,
                  float openCoefficient, float closeCoefficient) noexcept
{
    float envelope = s.gateEnvelope, gain = s.gateGain;
    for (size_t i = 0; i < numSamples; ++i)
    {
        const float x = limitHostSample (samples[i]);
        envelope = (std::abs (x) - envelope) * openCoefficient + envelope;
        const float target = (gateOn && envelope < threshold) ? 0.0f : 1.0f;
        const float coefficient = target > gain ? openCoefficient : closeCoefficient;
        gain = (target - gain) * coefficient + gain;
        samples[i] = gain * x;
    }
    s.gateEnvelope = envelope;
    s.gateGain = gain;
}
} // namespace

void NoiseGate::prepare (float sampleRate) noexcept
{
    rate = sampleRate;
    for (auto& channel : channels)
        channel = {};
}

void NoiseGate::process (juce::dsp::AudioBlock<float> block, bool gateOn, float thresholdDecibels) noexcept
{
    const float threshold = decibelsToGain (thresholdDecibels);
    const float openCoefficient = 1.0f - expf (-1.0f / (rate * 0.002f));
    const float closeCoefficient = 1.0f - expf (-1.0f / (rate * 0.06f));

    for (size_t ch = 0; ch < juce::jmin (block.getNumChannels(), size_t (2)); ++ch)
        gateChannel (block.getChannelPointer (ch), block.getNumSamples(), channels[ch], gateOn, threshold,
                     openCoefficient, closeCoefficient);
}
} // namespace marvok::dsp
