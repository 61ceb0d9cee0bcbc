#include "dsp/Preamp.h"

#include "dsp/AmpMath.h"

namespace marvok::dsp
{
namespace
{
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

using ChannelState = Preamp::ChannelState;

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
    const float out = ((b.b1 * s.depthPeakX1 + b.b0 * y) + b.b2 * s.depthPeakX2) - b.a1 * s.depthPeakY1
                      - b.a2 * s.depthPeakY2;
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
        if (! designed || depth != designedDepth)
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

// The smoothers with the knob each one follows, in the order they are started and given targets.
struct KnobBinding
{
    LinearSmoother Preamp::Smoothers::*smoother;
    float ChainParameters::*knob;
};

inline constexpr KnobBinding knobBindings[] {
    { &Preamp::Smoothers::inputGain, &ChainParameters::input },
    { &Preamp::Smoothers::driveGain, &ChainParameters::drive },
    { &Preamp::Smoothers::midGain, &ChainParameters::mid },
    { &Preamp::Smoothers::trebleGain, &ChainParameters::treble },
    { &Preamp::Smoothers::presenceGain, &ChainParameters::presence },
    { &Preamp::Smoothers::depthGain, &ChainParameters::depth },
};

int voicingRowFor (const ChainParameters& parameters) noexcept
{
    if (isOn (parameters.tightMode))
        return tightVoicingRow;
    return choiceIndex (parameters.mode, 2);
}
} // namespace

PreampBlockValues makePreampBlockValues (const ChainParameters& parameters, int factor, float hostRate) noexcept
{
    PreampBlockValues v;
    v.factor = factor;
    v.oversampledRate = (float) factor * hostRate;
    v.voicingRow = voicingRowFor (parameters);
    v.coefficients = makePreampCoefficients (v.oversampledRate, parameters.odTone, v.voicingRow);
    v.pedalOn = isOn (parameters.pedalEnabled);
    v.pedalDriveGain = decibelsToGain (parameters.odDrive);
    v.pedalLevelGain = decibelsToGain (parameters.odLevel);
    return v;
}

PreampCoefficients makePreampCoefficients (float h, float odTone, int voicingRow) noexcept
{
    PreampCoefficients c;
    c.toneLow = onePoleCoefficient (180.0f, h);
    c.toneMid = onePoleCoefficient (1400.0f, h);
    c.preampShelf = onePoleCoefficient (120.0f, h);
    c.pedalSplit = onePoleCoefficient (720.0f, h);
    c.pedalBandLow = onePoleCoefficient (560.0f, h);
    c.pedalBandHigh = onePoleCoefficient (900.0f, h);
    c.pedalTone = onePoleCoefficient (pedalToneFrequency (odTone), h);
    c.depthShelf = onePoleCoefficient (120.0f, h);
    c.presence = onePoleCoefficient (3000.0f, h);
    c.stageHighPass = onePoleCoefficient (stageHighPassFrequency (voicingRow), h);
    return c;
}

void Preamp::prepare (double sampleRate, const ChainParameters& parameters) noexcept
{
    for (const auto& binding : knobBindings)
    {
        auto& smoother = smoothers.*binding.smoother;
        smoother.reset (sampleRate, 0.02);
        smoother.setCurrentAndTargetValue (decibelsToGain (parameters.*binding.knob));
    }
    for (auto& channel : channels)
        channel = {};
}

void Preamp::setTargets (const ChainParameters& parameters) noexcept
{
    for (const auto& binding : knobBindings)
        (smoothers.*binding.smoother).setTargetValue (decibelsToGain (parameters.*binding.knob));
}

void Preamp::process (juce::dsp::AudioBlock<float> oversampled, const PreampBlockValues& v) noexcept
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
} // namespace marvok::dsp
