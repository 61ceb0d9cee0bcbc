/*
 * Pins the amplifier's small math functions to values worked out independently from closed
 * formulas. Exact comparison is used where a result must match to the bit, such as a floor, a
 * clamp or a fixed rounding order; elsewhere a tolerance covers float rounding. The functions are
 * called directly with plain numbers, so the tests share no state and can run in any order. The
 * filter coefficients are judged through the frequency response that peakMagnitude computes from
 * them.
 */
#include "dsp/AmpMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using namespace marvok::dsp;

namespace
{
TEST (AmpMath, OnePoleCoefficientMatchesTheContinuousPole)
{
    const struct
    {
        float frequency, rate;
    } cases[] { { 1000.0f, 48000.0f }, { 120.0f, 352800.0f }, { 9500.0f, 44100.0f }, { 48000.0f, 48000.0f } };

    for (const auto& c : cases)
    {
        // The reference is computed in double, so the tolerance covers the float error of the
        // function under test. The cases run from a tiny coefficient, about 0.0021 for 120 Hz at
        // 352800, to one near 1, about 0.998 when frequency and rate are equal.
        const double expected = 1.0 - std::exp (-2.0 * M_PI * c.frequency / c.rate);
        EXPECT_NEAR (onePoleCoefficient (c.frequency, c.rate), expected, 2e-7) << c.frequency << " Hz at " << c.rate;
    }
    EXPECT_EQ (onePoleCoefficient (0.0f, 48000.0f), 0.0f);
}

TEST (AmpMath, OnePoleCoefficientRoundsTheProductBeforeDividing)
{
    // The product f * -2pi is a float of its own; a fused or reordered evaluation differs here.
    const float f = 4242.6406f, rate = 96000.0f;
    // volatile makes the compiler store the product as a float before the division, so the
    // expected value itself cannot be fused or reordered.
    const volatile float product = f * -6.2831855f;
    EXPECT_EQ (onePoleCoefficient (f, rate), 1.0f - expf (product / rate));
}

TEST (AmpMath, SaturateIsAsymmetric)
{
    // The input is scaled by 1.08 above zero and by 0.94 below, and the negative side is then
    // multiplied by 0.9: 0.5 becomes 0.54 and -0.5 becomes -0.47. The slopes checked further down
    // follow from this, as 0.9 * 0.94 = 0.846.
    EXPECT_FLOAT_EQ (saturate (0.5f, 1.0f), (float) std::tanh (0.54));
    EXPECT_FLOAT_EQ (saturate (-0.5f, 1.0f), (float) (0.9 * std::tanh (-0.47)));
    EXPECT_FLOAT_EQ (saturate (0.25f, 1.48f), (float) std::tanh (0.25 * 1.48 * 1.08));
    EXPECT_EQ (saturate (0.0f, 1.2f), 0.0f);

    // Positive results stay under 1, negative ones above -0.9.
    EXPECT_FLOAT_EQ (saturate (100.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ (saturate (-100.0f, 1.0f), -0.9f);
    EXPECT_GT (saturate (-100.0f, 1.42f), -0.9f - 1e-7f);

    // Slopes at zero: 1.08 k above, 0.846 k below.
    const float dx = 1e-5f, k = 1.3f;
    // With a step this small tanh is practically linear, so output divided by input is the slope.
    // Both signs are needed because the two sides differ.
    EXPECT_NEAR (saturate (dx, k) / dx, 1.08f * k, 1e-4f);
    EXPECT_NEAR (saturate (-dx, k) / -dx, 0.846f * k, 1e-4f);
}

TEST (AmpMath, DecibelConversionHasAFloorAtMinus100)
{
    EXPECT_EQ (decibelsToGain (0.0f), 1.0f);
    EXPECT_FLOAT_EQ (decibelsToGain (20.0f), 10.0f);
    EXPECT_FLOAT_EQ (decibelsToGain (18.0f), 7.9432823f);
    // At the floor the gain is exactly zero, not the 0.00001 that the formula gives for -100 dB.
    // Just above it, at -99.9, the gain must still be positive.
    EXPECT_EQ (decibelsToGain (-100.0f), 0.0f);
    EXPECT_EQ (decibelsToGain (-250.0f), 0.0f);
    EXPECT_GT (decibelsToGain (-99.9f), 0.0f);

    EXPECT_EQ (gainToDecibels (0.0f), -100.0f);
    EXPECT_EQ (gainToDecibels (-1.0f), -100.0f);
    // 1e-7 would be -140 dB and is held at the floor, as are zero and negative gains, for which no
    // logarithm exists.
    EXPECT_EQ (gainToDecibels (1e-7f), -100.0f);
    EXPECT_FLOAT_EQ (gainToDecibels (2.0f), 6.0205999f);
}

TEST (AmpMath, PedalToneFrequencySpansThreeOctaves)
{
    EXPECT_EQ (pedalToneFrequency (0.0f), 1500.0f);
    // Halfway up the control is halfway in octaves: 1500 * 2^1.5 = 4242.64, not the arithmetic
    // middle of 6750.
    EXPECT_NEAR (pedalToneFrequency (5.0f), 4242.64f, 0.01f);
    EXPECT_EQ (pedalToneFrequency (10.0f), 12000.0f);
}

TEST (AmpMath, DriveCompensationRisesToFourAndAHalfDecibels)
{
    EXPECT_EQ (driveCompensation (0.0f), 1.0f);
    EXPECT_NEAR (driveCompensation (36.0f), 1.6788f, 1e-4f);
    // Half of the 36 dB drive gives half of the 4.5 dB, so the compensation is linear in decibels.
    EXPECT_NEAR (driveCompensation (18.0f), std::pow (10.0, 2.25 / 20.0), 1e-6);
}

TEST (AmpMath, PreampGainIsTheFourthRootOfTheProduct)
{
    // A fourth root divides decibels by four: 18 dB becomes 4.5 dB, which as a gain is 10^(18 /
    // 80).
    EXPECT_NEAR (preampGain (decibelsToGain (18.0f), 1.0f), std::pow (10.0, 18.0 / 80.0), 1e-6);
    EXPECT_EQ (preampGain (1.0f, 1.0f), 1.0f);
    EXPECT_NEAR (preampShelfFactor(), 0.33352149f, 1e-7f);
    EXPECT_NEAR (outputFixedGain(), 1.7782794f, 1e-7f);
}

// Evaluates the biquad's transfer function on the unit circle, where z stands for a delay of one
// sample. The leading 1.0 in the denominator means that the coefficients must already be divided
// by a0.
double peakMagnitude (const BiquadCoefficients& c, double frequency, double rate)
{
    const auto z = std::polar (1.0, -2.0 * M_PI * frequency / rate);
    const auto numerator = (double) c.b0 + (double) c.b1 * z + (double) c.b2 * z * z;
    const auto denominator = 1.0 + (double) c.a1 * z + (double) c.a2 * z * z;
    return std::abs (numerator / denominator);
}

TEST (AmpMath, DepthPeakIsFlatUpToZeroDecibelsAndAddsSixAtTwelve)
{
    const float rate = 48000.0f * 4.0f;
    for (const float depthDb : { -6.0f, 0.0f })
    {
        const auto c = depthPeakCoefficients (decibelsToGain (depthDb), rate);
        for (const double f : { 30.0, 100.0, 1000.0 })
            EXPECT_NEAR (peakMagnitude (c, f, rate), 1.0, 1e-4) << depthDb << " dB at " << f << " Hz";
    }

    const auto c = depthPeakCoefficients (decibelsToGain (12.0f), rate);
    EXPECT_NEAR (20.0 * std::log10 (peakMagnitude (c, 100.0, rate)), 6.0, 0.01);
    EXPECT_NEAR (peakMagnitude (c, 5000.0, rate), 1.0, 0.01);
    // Beyond 12 dB the peak stays at +6 dB.
    const auto beyond = depthPeakCoefficients (decibelsToGain (20.0f), rate);
    // Exact equality is right here: if the depth is limited before the coefficients are computed,
    // 20 dB and 12 dB go through identical arithmetic.
    EXPECT_EQ (beyond.b0, c.b0);
    EXPECT_EQ (beyond.a2, c.a2);
}
} // namespace
