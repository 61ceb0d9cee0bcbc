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

// One channel's preamp memories, held in locals for the block so the compiler can keep them in
// registers instead of reloading them after every store to the audio buffer.
struct ChannelState
{
    float pedalSplit, pedalBandLow, pedalBandHigh, pedalTone, toneLow, toneMid, preampShelf;
    float stageHighPass[3];
    float depthShelf, x1, x2, y1, y2, presence;
};

// Pairs each processor state of channel ch with its local copy, so loading and storing cannot
// drift apart.
template <typename Processor, typename Visit>
void pairStates (Processor& p, size_t ch, ChannelState& s, Visit visit) noexcept
{
    visit (p.pedalSplitState[ch], s.pedalSplit);
    visit (p.pedalBandLowState[ch], s.pedalBandLow);
    visit (p.pedalBandHighState[ch], s.pedalBandHigh);
    visit (p.pedalToneState[ch], s.pedalTone);
    visit (p.toneLowState[ch], s.toneLow);
    visit (p.toneMidState[ch], s.toneMid);
    visit (p.preampShelfState[ch], s.preampShelf);
    for (size_t stage = 0; stage < 3; ++stage)
        visit (p.stageHighPassState[stage][ch], s.stageHighPass[stage]);
    visit (p.depthShelfState[ch], s.depthShelf);
    visit (p.depthPeakX1[ch], s.x1);
    visit (p.depthPeakX2[ch], s.x2);
    visit (p.depthPeakY1[ch], s.y1);
    visit (p.depthPeakY2[ch], s.y2);
    visit (p.presenceState[ch], s.presence);
}

ChannelState loadState (const MarvokAudioProcessor& p, size_t ch) noexcept
{
    ChannelState s {};
    pairStates (p, ch, s, [] (const float& member, float& local) { local = member; });
    return s;
}

void storeState (MarvokAudioProcessor& p, size_t ch, ChannelState& s) noexcept
{
    pairStates (p, ch, s, [] (float& member, float& local) { member = local; });
}

// Mid band boosted 1.8 times on top of the part above 720 Hz, driven into the curve.
float overdrivePedal (ChannelState& s, float x, const BlockValues& v) noexcept
{
    const auto& c = v.coefficients;
    onePole (s.pedalSplit, x, c.pedalSplit);
    onePole (s.pedalBandLow, x, c.pedalBandLow);
    onePole (s.pedalBandHigh, x, c.pedalBandHigh);
    const float driven = ((s.pedalBandHigh - s.pedalBandLow) * 1.8f + (x - s.pedalSplit)) * v.pedalDriveGain;
    const float u = saturate (driven, 1.0f) * v.pedalLevelGain;
    return onePole (s.pedalTone, u, c.pedalTone);
}

float toneStack (ChannelState& s, float x, const PreampCoefficients& c, const PreampGains& g) noexcept
{
    const float low = onePole (s.toneLow, x, c.toneLow);
    const float belowMid = onePole (s.toneMid, x, c.toneMid);
    return ((belowMid - low) * g.mid + low) + (x - belowMid) * g.treble;
}

float depthPeak (ChannelState& s, float y, const dsp::BiquadCoefficients& b) noexcept
{
    const float out = ((b.b1 * s.x1 + b.b0 * y) + b.b2 * s.x2) - b.a1 * s.y1 - b.a2 * s.y2;
    s.x2 = s.x1;
    s.x1 = y;
    s.y2 = s.y1;
    s.y1 = out;
    return out;
}

// Values shared by both channels. They only change when the smoothers step, once per host
// sample, so they are computed then rather than for every oversampled sample.
struct SampleValues
{
    PreampGains gains;
    dsp::BiquadCoefficients peak;
    float preampGain;
};

float preampSample (ChannelState& s, float x, const BlockValues& v, const SampleValues& shared,
                    float shelfFactor) noexcept
{
    const auto& c = v.coefficients;
    const auto& stageGains = dsp::voicingStageGains[v.voicingRow];

    if (v.pedalOn)
        x = overdrivePedal (s, x, v);

    float y = toneStack (s, x, c, shared.gains) * shared.preampGain;
    y = shelfFactor * onePole (s.preampShelf, y, c.preampShelf) + y;

    for (size_t stage = 0; stage < 3; ++stage)
    {
        y = saturate (y, stageGains[stage]);
        y = y - onePole (s.stageHighPass[stage], y, c.stageHighPass);
    }

    y = ((shared.gains.depth - 1.0f) * onePole (s.depthShelf, y, c.depthShelf)) * 0.45f + y;
    y = saturate (y, stageGains[3]);

    const float out = depthPeak (s, y, shared.peak);
    return (out - onePole (s.presence, out, c.presence)) * (shared.gains.presence - 1.0f) + out;
}

// Designs the depth peak only when the depth gain moved: while it is not ramping, once per block.
class DepthPeakDesigner
{
public:
    explicit DepthPeakDesigner (float oversampledRate) noexcept
    {
        const float w = dsp::depthPeakAngle (oversampledRate);
        sinW = sinf (w);
        cosW = cosf (w);
    }

    const dsp::BiquadCoefficients& design (float depth) noexcept
    {
        if (! designed || depth != designedDepth)
        {
            coefficients = dsp::depthPeakCoefficients (depth, sinW, cosW);
            designedDepth = depth;
            designed = true;
        }
        return coefficients;
    }

private:
    float sinW = 0.0f, cosW = 1.0f, designedDepth = 0.0f;
    bool designed = false;
    dsp::BiquadCoefficients coefficients {};
};
} // namespace

void runPreamp (MarvokAudioProcessor& p, const BlockValues& v, Block oversampled) noexcept
{
    const size_t numChannels = juce::jmin (oversampled.getNumChannels(), size_t (2));
    const auto factor = (size_t) v.factor;
    const size_t baseSamples = oversampled.getNumSamples() / factor;
    jassert (baseSamples * factor == oversampled.getNumSamples());
    const float shelfFactor = dsp::preampShelfFactor();

    float* samples[2] {};
    ChannelState states[2] {};
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        samples[ch] = oversampled.getChannelPointer (ch);
        states[ch] = loadState (p, ch);
    }

    DepthPeakDesigner designer (v.oversampledRate);
    SampleValues shared {};

    for (size_t base = 0; base < baseSamples; ++base)
    {
        shared.gains = advancePreampSmoothers (p);
        shared.peak = designer.design (shared.gains.depth);
        shared.preampGain = dsp::preampGain (shared.gains.drive, shared.gains.input);

        for (size_t i = base * factor; i < (base + 1) * factor; ++i)
            for (size_t ch = 0; ch < numChannels; ++ch)
                samples[ch][i] = preampSample (states[ch], samples[ch][i], v, shared, shelfFactor);
    }

    for (size_t ch = 0; ch < numChannels; ++ch)
        storeState (p, ch, states[ch]);
}
} // namespace marvok::chain
