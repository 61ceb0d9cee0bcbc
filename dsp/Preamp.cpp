#include "dsp/AmpMath.h"
#include "dsp/ChainStages.h"

namespace marvok::chain
{
namespace
{
using dsp::onePole;
using dsp::saturate;

// Current values of the six smoothers that act in the preamp.
struct PreampGains
{
    float input, drive, mid, treble, presence, depth;
};

PreampGains advancePreampSmoothers (MarvokAudioProcessor& p) noexcept
{
    PreampGains g;
    g.input = p.inputGain.getNextValue();
    g.drive = p.driveGain.getNextValue();
    g.mid = p.midGain.getNextValue();
    g.treble = p.trebleGain.getNextValue();
    g.presence = p.presenceGain.getNextValue();
    g.depth = p.depthGain.getNextValue();
    return g;
}

// Mid band boosted 1.8 times on top of the part above 720 Hz, driven into the curve.
float overdrivePedal (MarvokAudioProcessor& p, size_t ch, float x, const BlockValues& v) noexcept
{
    const auto& c = v.coefficients;
    onePole (p.pedalSplitState[ch], x, c.pedalSplit);
    onePole (p.pedalBandLowState[ch], x, c.pedalBandLow);
    onePole (p.pedalBandHighState[ch], x, c.pedalBandHigh);
    const float driven = ((p.pedalBandHighState[ch] - p.pedalBandLowState[ch]) * 1.8f + (x - p.pedalSplitState[ch]))
                         * v.pedalDriveGain;
    const float u = saturate (driven, 1.0f) * v.pedalLevelGain;
    return onePole (p.pedalToneState[ch], u, c.pedalTone);
}

float toneStack (MarvokAudioProcessor& p, size_t ch, float x, const PreampCoefficients& c, const PreampGains& g) noexcept
{
    const float low = onePole (p.toneLowState[ch], x, c.toneLow);
    const float belowMid = onePole (p.toneMidState[ch], x, c.toneMid);
    return ((belowMid - low) * g.mid + low) + (x - belowMid) * g.treble;
}

float stageWithHighPass (MarvokAudioProcessor& p, size_t stage, size_t ch, float y, float gain, float coefficient) noexcept
{
    y = saturate (y, gain);
    return y - onePole (p.stageHighPassState[stage][ch], y, coefficient);
}

float depthPeak (MarvokAudioProcessor& p, size_t ch, float y, const dsp::BiquadCoefficients& b) noexcept
{
    const float out = ((b.b1 * p.depthPeakX1[ch] + b.b0 * y) + b.b2 * p.depthPeakX2[ch]) - b.a1 * p.depthPeakY1[ch]
                      - b.a2 * p.depthPeakY2[ch];
    p.depthPeakX2[ch] = p.depthPeakX1[ch];
    p.depthPeakX1[ch] = y;
    p.depthPeakY2[ch] = p.depthPeakY1[ch];
    p.depthPeakY1[ch] = out;
    return out;
}

struct SampleValues
{
    PreampGains gains;
    dsp::BiquadCoefficients peak;
    float preampGain;
    float shelfFactor;
};

float preampSample (MarvokAudioProcessor& p, size_t ch, float x, const BlockValues& v, const SampleValues& s) noexcept
{
    const auto& c = v.coefficients;
    const auto& stageGains = dsp::voicingStageGains[v.voicingRow];

    if (v.pedalOn)
        x = overdrivePedal (p, ch, x, v);

    float y = toneStack (p, ch, x, c, s.gains) * s.preampGain;
    y = s.shelfFactor * onePole (p.preampShelfState[ch], y, c.preampShelf) + y;

    for (size_t stage = 0; stage < 3; ++stage)
        y = stageWithHighPass (p, stage, ch, y, stageGains[stage], c.stageHighPass);

    y = ((s.gains.depth - 1.0f) * onePole (p.depthShelfState[ch], y, c.depthShelf)) * 0.45f + y;
    y = saturate (y, stageGains[3]);

    const float out = depthPeak (p, ch, y, s.peak);
    return (out - onePole (p.presenceState[ch], out, c.presence)) * (s.gains.presence - 1.0f) + out;
}
} // namespace

void runPreamp (MarvokAudioProcessor& p, const BlockValues& v, Block oversampled) noexcept
{
    const size_t numChannels = oversampled.getNumChannels();
    const size_t numSamples = oversampled.getNumSamples();
    const auto factor = (size_t) v.factor;

    SampleValues s {};
    s.shelfFactor = dsp::preampShelfFactor();

    for (size_t i = 0; i < numSamples; ++i)
    {
        if (i % factor == 0)
            s.gains = advancePreampSmoothers (p);

        s.peak = dsp::depthPeakCoefficients (s.gains.depth, v.oversampledRate);
        s.preampGain = dsp::preampGain (s.gains.drive, s.gains.input);

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            float* samples = oversampled.getChannelPointer (ch);
            samples[i] = preampSample (p, ch, samples[i], v, s);
        }
    }
}
} // namespace marvok::chain
