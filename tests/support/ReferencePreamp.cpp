// The preamp as the chain ran it before it went stage-major: sample by sample, both channels
// inside each step. The tests hold the chain's preamp to this one, bit for bit.
#include "support/ReferencePreamp.h"

namespace marvok::test
{
namespace
{
using namespace dsp;

// Current values of the six smoothers that act in the preamp.
struct PreampGains
{
    float input, drive, mid, treble, presence, depth;
};

PreampGains advance (Preamp::Smoothers& s) noexcept
{
    PreampGains g;
    g.input = s.inputGain.getNextValue();
    g.drive = s.driveGain.getNextValue();
    g.mid = s.midGain.getNextValue();
    g.treble = s.trebleGain.getNextValue();
    g.presence = s.presenceGain.getNextValue();
    g.depth = s.depthGain.getNextValue();
    return g;
}

using ChannelState = PreampChannelState;

// Mid band boosted 1.8 times on top of the part above 720 Hz, driven into the curve.
float overdrivePedal (ChannelState& s, float x, const PreampBlockValues& v) noexcept
{
    const auto& c = v.coefficients;
    onePole (s.pedalSplitState, x, c.pedalSplit);
    onePole (s.pedalBandLowState, x, c.pedalBandLow);
    onePole (s.pedalBandHighState, x, c.pedalBandHigh);
    const float driven =
        ((s.pedalBandHighState - s.pedalBandLowState) * 1.8f + (x - s.pedalSplitState)) * v.pedalDriveGain;
    const float u = saturate (driven, 1.0f) * v.pedalLevelGain;
    return onePole (s.pedalToneState, u, c.pedalTone);
}

float toneStack (ChannelState& s, float x, const PreampCoefficients& c, const PreampGains& g) noexcept
{
    const float low = onePole (s.toneLowState, x, c.toneLow);
    const float belowMid = onePole (s.toneMidState, x, c.toneMid);
    return ((belowMid - low) * g.mid + low) + (x - belowMid) * g.treble;
}

float depthPeak (ChannelState& s, float y, const BiquadCoefficients& b) noexcept
{
    const float out =
        ((b.b1 * s.depthPeakX1 + b.b0 * y) + b.b2 * s.depthPeakX2) - b.a1 * s.depthPeakY1 - b.a2 * s.depthPeakY2;
    s.depthPeakX2 = s.depthPeakX1;
    s.depthPeakX1 = y;
    s.depthPeakY2 = s.depthPeakY1;
    s.depthPeakY1 = out;
    return out;
}

// Values shared by both channels. They only change when the smoothers step, once per host
// sample, so they are computed then rather than for every oversampled sample.
struct SampleValues
{
    PreampGains gains;
    BiquadCoefficients peak;
    float preampGain;
};

float preampSample (ChannelState& s, float x, const PreampBlockValues& v, const SampleValues& shared,
                    float shelfFactor) noexcept
{
    const auto& c = v.coefficients;
    const auto& stageGains = voicingStageGains[v.voicingRow];

    if (v.pedalOn)
        x = overdrivePedal (s, x, v);

    float y = toneStack (s, x, c, shared.gains) * shared.preampGain;
    y = shelfFactor * onePole (s.preampShelfState, y, c.preampShelf) + y;

    for (size_t stage = 0; stage < 3; ++stage)
    {
        y = saturate (y, stageGains[stage]);
        y = y - onePole (s.stageHighPassState[stage], y, c.stageHighPass);
    }

    y = ((shared.gains.depth - 1.0f) * onePole (s.depthShelfState, y, c.depthShelf)) * 0.45f + y;
    y = saturate (y, stageGains[3]);

    const float out = depthPeak (s, y, shared.peak);
    return (out - onePole (s.presenceState, out, c.presence)) * (shared.gains.presence - 1.0f) + out;
}

} // namespace

void ReferencePreamp::prepare (double sampleRate, const dsp::ChainParameters& parameters) noexcept
{
    for (const auto& binding : dsp::preampKnobBindings)
    {
        auto& smoother = smoothers.*binding.smoother;
        smoother.reset (sampleRate, 0.02);
        smoother.setCurrentAndTargetValue (dsp::decibelsToGain (parameters.*binding.knob));
    }
    for (auto& channel : channels)
        channel = {};
}

void ReferencePreamp::setTargets (const dsp::ChainParameters& parameters) noexcept
{
    for (const auto& binding : dsp::preampKnobBindings)
        (smoothers.*binding.smoother).setTargetValue (dsp::decibelsToGain (parameters.*binding.knob));
}

void ReferencePreamp::process (juce::dsp::AudioBlock<float> oversampled, const PreampBlockValues& v) noexcept
{
    const size_t numChannels = juce::jmin (oversampled.getNumChannels(), size_t (2));
    const auto factor = (size_t) v.factor;
    const size_t baseSamples = oversampled.getNumSamples() / factor;
    jassert (baseSamples * factor == oversampled.getNumSamples());
    const float shelfFactor = preampShelfFactor();

    // The memories are held in locals for the block so the compiler can keep them in registers
    // instead of reloading them after every store to the audio buffer.
    float* samples[2] {};
    ChannelState states[2] {};
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        samples[ch] = oversampled.getChannelPointer (ch);
        states[ch] = channels[ch];
    }

    DepthPeakDesigner designer (v.oversampledRate);
    SampleValues shared {};

    for (size_t base = 0; base < baseSamples; ++base)
    {
        shared.gains = advance (smoothers);
        shared.peak = designer.design (shared.gains.depth);
        shared.preampGain = dsp::preampGain (shared.gains.drive, shared.gains.input);

        for (size_t i = base * factor; i < (base + 1) * factor; ++i)
            for (size_t ch = 0; ch < numChannels; ++ch)
                samples[ch][i] = preampSample (states[ch], samples[ch][i], v, shared, shelfFactor);
    }

    for (size_t ch = 0; ch < numChannels; ++ch)
        channels[ch] = states[ch];
}
} // namespace marvok::test
