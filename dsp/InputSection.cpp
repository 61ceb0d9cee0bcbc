/*
 * Gates the input and turns the processor's parameters into the numbers one block needs.
 * applyNoiseGate works in place on the envelope and gain that the processor keeps per channel, so
 * the gate carries on across block boundaries. beginBlock picks the oversampling choice and
 * voicing, derives the preamp coefficients from the resulting rate and sends the smoothers their
 * new targets. The BlockValues it returns stay constant for the block, while smoothed gains move
 * per sample.
 */
#include "dsp/AmpMath.h"
#include "dsp/ChainStages.h"

#include <math.h>

namespace marvok::chain
{
namespace
{
int roundedChoice (float value, int maxIndex) noexcept
{
    return juce::jlimit (0, maxIndex, (int) roundf (value));
}

// Samples far beyond any real signal, or not numbers at all, would overflow the oversampling
// filters and leave NaN in every filter state until the next preparation. They are limited
// here; anything within +-1e30 passes untouched.
inline constexpr float hostSampleLimit = 1e30f;

float limitHostSample (float x) noexcept
{
    // Only NaN differs from itself. It needs its own test because jlimit's comparisons are false
    // for NaN and would let it through.
    if (x != x)
        return 0.0f;
    return juce::jlimit (-hostSampleLimit, hostSampleLimit, x);
}

void gateChannel (float* samples, size_t numSamples, float& envelope, float& gain, bool gateOn, float threshold,
                  float openCoefficient, float closeCoefficient) noexcept
{
    for (size_t i = 0; i < numSamples; ++i)
    {
        const float x = limitHostSample (samples[i]);
        envelope = (std::abs (x) - envelope) * openCoefficient + envelope;
        // With the gate off the target is 1, so the gain glides open instead of jumping. The
        // envelope keeps following the input meanwhile, ready for the gate to be switched on.
        const float target = (gateOn && envelope < threshold) ? 0.0f : 1.0f;
        const float coefficient = target > gain ? openCoefficient : closeCoefficient;
        gain = (target - gain) * coefficient + gain;
        samples[i] = gain * x;
    }
}

// Tight mode overrides the mode choice; otherwise a value of 1.6 rounds to row 2, and anything
// higher is held there, the last row of the gain table.
int chooseVoicingRow (const MarvokAudioProcessor& p) noexcept
{
    if (p.getParameterValue (params::id::tightMode) > 0.5f)
        return dsp::tightVoicingRow;
    return roundedChoice (p.getParameterValue (params::id::mode), 2);
}

void setSmootherTargets (MarvokAudioProcessor& p) noexcept
{
    p.preamp.setTargets (readPreampKnobs (p));
    for (const auto& binding : gainSmoothers)
        (p.*binding.smoother).setTargetValue (dsp::decibelsToGain (p.getParameterValue (binding.parameterId)));
}
} // namespace

dsp::PreampKnobs readPreampKnobs (const MarvokAudioProcessor& p) noexcept
{
    dsp::PreampKnobs k;
    k.input = p.getParameterValue (params::id::input);
    k.drive = p.getParameterValue (params::id::drive);
    k.mid = p.getParameterValue (params::id::mid);
    k.treble = p.getParameterValue (params::id::treble);
    k.presence = p.getParameterValue (params::id::presence);
    k.depth = p.getParameterValue (params::id::depth);
    return k;
}

void applyNoiseGate (MarvokAudioProcessor& p, Block block) noexcept
{
    const bool gateOn = p.getParameterValue (params::id::gateEnabled) > 0.5f;
    const float threshold = dsp::decibelsToGain (p.getParameterValue (params::id::gateThreshold));

    const float fs = p.currentSampleRate;
    // Time constants of 2 ms and 60 ms. At 48 kHz they span 96 and 2880 samples, giving
    // coefficients of about 0.0104 and 0.00035, so the gate opens far faster than it closes.
    const float openCoefficient = 1.0f - expf (-1.0f / (fs * 0.002f));
    const float closeCoefficient = 1.0f - expf (-1.0f / (fs * 0.06f));

    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
        gateChannel (block.getChannelPointer (ch), block.getNumSamples(), p.gateEnvelope[ch], p.gateGain[ch], gateOn,
                     threshold, openCoefficient, closeCoefficient);
}

BlockValues beginBlock (MarvokAudioProcessor& p)
{
    BlockValues v;
    v.oversamplingIndex = roundedChoice (p.getParameterValue (params::id::oversampling), 2);
    p.switchCabinetForBlock();

    auto& pre = v.preamp;
    pre.factor = (int) p.oversamplers[(size_t) v.oversamplingIndex]->getOversamplingFactor();
    // The coefficients below depend on this rate, so the factor has to come from the oversampler
    // chosen for this very block.
    pre.oversampledRate = (float) pre.factor * p.currentSampleRate;

    const float odTone = p.getParameterValue (params::id::odTone);
    pre.voicingRow = chooseVoicingRow (p);
    pre.coefficients = dsp::makePreampCoefficients (pre.oversampledRate, odTone, pre.voicingRow);

    setSmootherTargets (p);

    pre.pedalOn = p.getParameterValue (params::id::pedalEnabled) > 0.5f;
    pre.pedalDriveGain = dsp::decibelsToGain (p.getParameterValue (params::id::odDrive));
    pre.pedalLevelGain = dsp::decibelsToGain (p.getParameterValue (params::id::odLevel));
    // Taken from the drive knob itself, not its smoother: a drive of 12 gives 1.5 dB, a gain of
    // about 1.19, for the whole block.
    v.driveCompensation = dsp::driveCompensation (p.getParameterValue (params::id::drive));
    return v;
}
} // namespace marvok::chain
