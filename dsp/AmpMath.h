#pragma once

#include "dsp/Tanh.h"

#include <math.h>

// The chain's scalar building blocks. Everything is single precision and keeps the operation
// order the tests compare against, so these are written out rather than left to juce helpers
// whose internal order could change between framework versions.
namespace marvok::dsp
{
// -2*pi, rounded to single precision.
inline constexpr float minusTwoPi = -6.2831855f;

// The coefficient c of a one-pole low-pass s = (x - s) * c + s at frequency f.
inline float onePoleCoefficient (float frequency, float rate) noexcept
{
    const float product = frequency * minusTwoPi;
    return 1.0f - expf (product / rate);
}

// One step of a one-pole low-pass; returns the new state.
inline float onePole (float& state, float input, float coefficient) noexcept
{
    state = (input - state) * coefficient + state;
    return state;
}

// The asymmetric saturation curve: the positive half tends to +1, the negative to -0.9.
inline float saturate (float x, float gain) noexcept
{
    const float y = x * gain;
    if (x >= 0.0f)
        return dsp::tanh (y * 1.08f);
    return dsp::tanh (y * 0.94f) * 0.9f;
}

// Decibels to linear gain with a floor: at or below -100 dB is silence.
inline float decibelsToGain (float decibels) noexcept
{
    return decibels > -100.0f ? powf (10.0f, decibels * 0.05f) : 0.0f;
}

// Linear gain to decibels, floored at -100 dB.
inline float gainToDecibels (float gain) noexcept
{
    if (gain <= 0.0f)
        return -100.0f;
    const float decibels = 20.0f * log10f (gain);
    return decibels > -100.0f ? decibels : -100.0f;
}

// Stage gains of the four preamp stages, one row per voicing ("Clean", "Tight", "Heavy").
inline constexpr float voicingStageGains[3][4] {
    { 0.88f, 0.86f, 0.82f, 0.78f },
    { 1.05f, 1.2f, 1.3f, 1.16f },
    { 1.2f, 1.35f, 1.48f, 1.42f },
};

inline constexpr int tightVoicingRow = 1;

// Inter-stage high-pass corner: higher for the tight voicing.
inline float stageHighPassFrequency (int voicingRow) noexcept { return voicingRow == tightVoicingRow ? 145.0f : 55.0f; }

// The overdrive pedal's tone corner: 1500 Hz at "odTone" 0 up to 12 kHz at 10.
inline float pedalToneFrequency (float odTone) noexcept { return 1500.0f * powf (8.0f, odTone / 10.0f); }

// Output make-up for the amp drive: +4.5 dB across the full "drive" range, linear in dB.
inline float driveCompensation (float drive) noexcept { return decibelsToGain (drive * 4.5f / 36.0f); }

// preampGain: the fourth root of the product of the input and drive gains.
inline float preampGain (float driveGain, float inputGain) noexcept { return powf (driveGain * inputGain, 0.25f); }

// 10^0.125 - 1: the fixed shelf before stage 1 lifts the lows by 2.5 dB.
inline float preampShelfFactor() noexcept { return powf (10.0f, 0.125f) - 1.0f; }

// 10^0.25: the output section's fixed +5 dB.
inline float outputFixedGain() noexcept { return powf (10.0f, 0.25f); }

// The output soft clip: tanh(y / 0.95) * 0.95.
inline constexpr float softClipLevel = 0.95f;

// Normalised Direct Form I coefficients of the depth peak.
struct BiquadCoefficients
{
    float b0, b1, b2, a1, a2;
};

// 2*pi*100, rounded to single precision: the depth peak sits at 100 Hz.
inline constexpr float depthPeakAngleNumerator = 628.31854f;

inline float depthPeakAngle (float oversampledRate) noexcept { return depthPeakAngleNumerator / oversampledRate; }

// The depth peak designed from sin and cos of its angle, so a caller whose rate is fixed can
// evaluate those once. The peak gain is half the depth setting in dB, limited to 0..6 dB.
inline BiquadCoefficients depthPeakCoefficients (float depth, float sinW, float cosW) noexcept
{
    float g = 0.5f * gainToDecibels (depth);
    g = g < 0.0f ? 0.0f : (g > 6.0f ? 6.0f : g);

    const float alpha = sinW / 2.4f;
    const float A = powf (10.0f, g / 40.0f);
    const float a0 = alpha / A + 1.0f;

    BiquadCoefficients c;
    c.b0 = (A * alpha + 1.0f) / a0;
    c.b1 = (cosW * -2.0f) / a0;
    c.b2 = (1.0f - A * alpha) / a0;
    c.a1 = (cosW * -2.0f) / a0;
    c.a2 = (1.0f - alpha / A) / a0;
    return c;
}

inline BiquadCoefficients depthPeakCoefficients (float depth, float oversampledRate) noexcept
{
    const float w = depthPeakAngle (oversampledRate);
    return depthPeakCoefficients (depth, sinf (w), cosf (w));
}

// Designs the depth peak only when the depth gain moved: while it is not ramping, once per block.
class DepthPeakDesigner
{
public:
    explicit DepthPeakDesigner (float oversampledRate) noexcept
    {
        const float w = depthPeakAngle (oversampledRate);
        sinW = sinf (w);
        cosW = cosf (w);
    }

    const BiquadCoefficients& design (float depth) noexcept
    {
        if (!designed || depth != designedDepth)
        {
            coefficients = depthPeakCoefficients (depth, sinW, cosW);
            designedDepth = depth;
            designed = true;
        }
        return coefficients;
    }

private:
    float sinW = 0.0f, cosW = 1.0f, designedDepth = 0.0f;
    bool designed = false;
    BiquadCoefficients coefficients {};
};
} // namespace marvok::dsp
