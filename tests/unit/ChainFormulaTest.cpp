// The preamp and the output loop against the chain's formulas written out plainly, sample by
// sample, with every library call where the formulas put it. Outputs and states must match bit
// for bit, so any reordering of the arithmetic, and any value computed once where the formulas
// compute it per sample, must leave the result exactly as it was.
#include "dsp/OutputStage.h"
#include "dsp/Preamp.h"
#include "support/ReferenceTanh.h"
#include "unit/ChainTestRig.h"

#include <gtest/gtest.h>

#include <math.h>

using namespace marvok::test;

namespace
{
// The two halves of the wave are shaped differently: positive input approaches 1, negative input
// approaches -0.9. With k = 1, an x of 0.5 gives tanh (0.54), about 0.493, while -0.5 gives 0.9 *
// tanh (-0.47), about -0.394.
float plainSaturate (float x, float k)
{
    const float y = x * k;
    return x >= 0.0f ? referenceTanh (y * 1.08f) : referenceTanh (y * 0.94f) * 0.9f;
}

// -100 dB and below count as silence and give exactly 0; 0 dB gives 1 and 6 dB about 1.995.
float plainGain (float dB) { return dB > -100.0f ? powf (10.0f, dB * 0.05f) : 0.0f; }

struct PreampSettings
{
    // The index selects a factor of 2, 4 or 8. A set tightMode overrides mode when the stage gains
    // are chosen.
    int factorIndex, mode;
    bool tightMode, pedal;
    float odTone, odDrive, odLevel;
};

using marvok::dsp::ChainParameters;

// The plain side's own smoothers and memories, started as preparation starts them.
struct PlainChain
{
    juce::SmoothedValue<float> inputGain, driveGain, bassGain, midGain, trebleGain, presenceGain, depthGain, masterGain;
    // The chain's own state type is reused, cleared, so both sides list their memories in the same
    // order for comparison.
    marvok::dsp::Preamp::ChannelState preamp[2] {};
    float outputHighPassState[2] {}, outputHighPassLastInput[2] {}, outputLowPassState[2] {},
        outputBassShelfState[2] {};

    // The pairs point at this object's own smoothers. A copy would still point at the original's,
    // so pass a PlainChain by reference.
    std::pair<juce::SmoothedValue<float>*, float ChainParameters::*> smoothers[8] {
        { &inputGain, &ChainParameters::input },   { &driveGain, &ChainParameters::drive },
        { &bassGain, &ChainParameters::bass },     { &midGain, &ChainParameters::mid },
        { &trebleGain, &ChainParameters::treble }, { &presenceGain, &ChainParameters::presence },
        { &depthGain, &ChainParameters::depth },   { &masterGain, &ChainParameters::master }
    };

    PlainChain (const ChainParameters& parameters, double rate)
    {
        for (auto& [smoother, knob] : smoothers)
        {
            // The rate is the host's, not the oversampled one: 0.02 s at 48 kHz makes a ramp of
            // 960 steps.
            smoother->reset (rate, 0.02);
            smoother->setCurrentAndTargetValue (plainGain (parameters.*knob));
        }
    }

    // Block entry: the same targets, set by hand.
    void setTargets (const ChainParameters& parameters)
    {
        // JUCE ignores a target equal to the current one, so repeating this for each block does
        // not restart a ramp under way.
        for (auto& [smoother, knob] : smoothers)
            smoother->setTargetValue (plainGain (parameters.*knob));
    }
};

std::vector<float> preampStates (const marvok::dsp::Preamp& preamp)
{
    std::vector<float> all;
    appendFloats (all, preamp.getChannelState (0));
    appendFloats (all, preamp.getChannelState (1));
    return all;
}

std::vector<float> preampStates (const PlainChain& p)
{
    std::vector<float> all;
    appendFloats (all, p.preamp[0]);
    appendFloats (all, p.preamp[1]);
    return all;
}

std::vector<float> outputStates (const PlainChain& p)
{
    std::vector<float> all;
    // The order within the list must follow the order in which appendFloats delivers the output
    // stage's state, or equal states would compare as different.
    for (size_t ch = 0; ch < 2; ++ch)
        all.insert (all.end(), { p.outputLowPassState[ch], p.outputBassShelfState[ch], p.outputHighPassState[ch],
                                 p.outputHighPassLastInput[ch] });
    return all;
}

std::vector<float> outputStates (const marvok::dsp::OutputStage& output)
{
    std::vector<float> all;
    appendFloats (all, output.getChannelState (0));
    appendFloats (all, output.getChannelState (1));
    return all;
}

// Processes an oversampled block of up to two channels in place; h is the oversampled rate. The
// signal passes the optional pedal, the tone controls, the preamp gain and a low shelf, then three
// saturating stages, the depth shelf, a fourth saturation, the depth peak and presence. Memories
// stay in p, so successive calls continue one signal.
void plainPreamp (PlainChain& p, const PreampSettings& s, float h, juce::dsp::AudioBlock<float> block)
{
    // Coefficient of a one-pole low pass, 1 - exp (-2 pi f / h). For 180 Hz at a rate of 96000 it
    // is about 0.0117. Regrouping the terms could change the last bit.
    const auto c = [h] (float f) { return 1.0f - expf ((f * -6.2831855f) / h); };
    // The pedal's tone cutoff rises exponentially with odTone: 1500 Hz at 0, about 4243 Hz at 5
    // and 12000 Hz at 10.
    const float c180 = c (180.0f), c1400 = c (1400.0f), c120 = c (120.0f), c720 = c (720.0f), c560 = c (560.0f),
                c900 = c (900.0f), cTone = c (1500.0f * powf (8.0f, s.odTone / 10.0f)), cDepth = c (120.0f),
                c3000 = c (3000.0f);
    // With tightMode set, row 1 and its 145 Hz high pass apply even in mode 0, as in the third
    // test case.
    const int row = s.tightMode ? 1 : s.mode;
    const float cHP = c (row == 1 ? 145.0f : 55.0f);
    const float stageGains[3][4] { { 0.88f, 0.86f, 0.82f, 0.78f },
                                   { 1.05f, 1.2f, 1.3f, 1.16f },
                                   { 1.2f, 1.35f, 1.48f, 1.42f } };
    const float* G = stageGains[row];
    const float pedalDrive = plainGain (s.odDrive), pedalLevel = plainGain (s.odLevel);
    const size_t F = size_t (2) << s.factorIndex;

    float input = 0, drive = 0, mid = 0, treble = 0, presence = 0, depth = 0;
    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        // Smoothers step once per host sample and hold for the F oversampled samples that belong
        // to it. A block must therefore begin on a host sample and hold a multiple of F samples,
        // as 96 * factor does.
        if (i % F == 0)
        {
            input = p.inputGain.getNextValue();
            drive = p.driveGain.getNextValue();
            mid = p.midGain.getNextValue();
            treble = p.trebleGain.getNextValue();
            presence = p.presenceGain.getNextValue();
            depth = p.depthGain.getNextValue();
        }
        const float depthDb = depth > 0.0f ? std::max (20.0f * log10f (depth), -100.0f) : -100.0f;
        // The peak gets half the depth in dB, limited to 0 to 6: 12 dB gives 6, and -6 dB gives 0.
        // At 0 A is 1, numerator and denominator agree, and the filter passes the signal through
        // apart from rounding.
        const float g = juce::jlimit (0.0f, 6.0f, 0.5f * depthDb);
        // 628.31854 is 2 pi times 100, so the peak sits at 100 Hz; dividing by 2.4 corresponds to
        // a Q of 1.2.
        const float w = 628.31854f / h;
        const float alpha = sinf (w) / 2.4f;
        const float A = powf (10.0f, g / 40.0f);
        const float a0 = alpha / A + 1.0f;
        const float b0 = (A * alpha + 1.0f) / a0, b1 = (cosf (w) * -2.0f) / a0, b2 = (1.0f - A * alpha) / a0;
        const float a1 = (cosf (w) * -2.0f) / a0, a2 = (1.0f - alpha / A) / a0;
        // The fourth root turns the summed dB of both knobs into a quarter: 18 dB of drive and 6
        // dB of input give 6 dB.
        const float preampGain = powf (drive * input, 0.25f);

        for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
        {
            float x = block.getSample ((int) ch, (int) i);
            // The band between two low passes, boosted by 1.8, joins what lies above 720 Hz, then
            // is driven, saturated, levelled and darkened. With the pedal off these memories are
            // left untouched.
            if (s.pedal)
            {
                p.preamp[ch].pedalSplitState = (x - p.preamp[ch].pedalSplitState) * c720 + p.preamp[ch].pedalSplitState;
                p.preamp[ch].pedalBandLowState =
                    (x - p.preamp[ch].pedalBandLowState) * c560 + p.preamp[ch].pedalBandLowState;
                p.preamp[ch].pedalBandHighState =
                    (x - p.preamp[ch].pedalBandHighState) * c900 + p.preamp[ch].pedalBandHighState;
                const float v = ((p.preamp[ch].pedalBandHighState - p.preamp[ch].pedalBandLowState) * 1.8f
                                 + (x - p.preamp[ch].pedalSplitState))
                                * pedalDrive;
                const float u = plainSaturate (v, 1.0f) * pedalLevel;
                p.preamp[ch].pedalToneState = (u - p.preamp[ch].pedalToneState) * cTone + p.preamp[ch].pedalToneState;
                x = p.preamp[ch].pedalToneState;
            }
            p.preamp[ch].toneLowState = (x - p.preamp[ch].toneLowState) * c180 + p.preamp[ch].toneLowState;
            p.preamp[ch].toneMidState = (x - p.preamp[ch].toneMidState) * c1400 + p.preamp[ch].toneMidState;
            // Two low passes split the signal at 180 and 1400 Hz. The lowest part has no knob
            // here, and with mid and treble at gain 1 the three parts add up to x again, apart
            // from rounding.
            float y = ((p.preamp[ch].toneMidState - p.preamp[ch].toneLowState) * mid + p.preamp[ch].toneLowState)
                      + (x - p.preamp[ch].toneMidState) * treble;
            y = y * preampGain;
            p.preamp[ch].preampShelfState = (y - p.preamp[ch].preampShelfState) * c120 + p.preamp[ch].preampShelfState;
            // Raises what lies below about 120 Hz by a fixed 10^0.125, or 2.5 dB.
            y = (powf (10.0f, 0.125f) - 1.0f) * p.preamp[ch].preampShelfState + y;
            for (int stage = 0; stage < 3; ++stage)
            {
                y = plainSaturate (y, G[stage]);
                // The uneven saturation leaves a constant offset; subtracting the low-passed
                // signal removes it before the next stage. It has to be a reference so that the
                // memory lasts between samples.
                auto& hp = p.preamp[ch].stageHighPassState[stage];
                hp = (y - hp) * cHP + hp;
                y = y - hp;
            }
            p.preamp[ch].depthShelfState = (y - p.preamp[ch].depthShelfState) * cDepth + p.preamp[ch].depthShelfState;
            // Depth works at 45 percent here: 12 dB is a gain of 3.98, which adds 1.34 times the
            // low part. 0 dB adds nothing.
            y = ((depth - 1.0f) * p.preamp[ch].depthShelfState) * 0.45f + y;
            y = plainSaturate (y, G[3]);
            float out = ((b1 * p.preamp[ch].depthPeakX1 + b0 * y) + b2 * p.preamp[ch].depthPeakX2)
                        - a1 * p.preamp[ch].depthPeakY1 - a2 * p.preamp[ch].depthPeakY2;
            // The older memories must be filled before the newer ones are overwritten. depthPeakY1
            // takes the value before presence is applied, because the filter feeds back its own
            // output.
            p.preamp[ch].depthPeakX2 = p.preamp[ch].depthPeakX1;
            p.preamp[ch].depthPeakX1 = y;
            p.preamp[ch].depthPeakY2 = p.preamp[ch].depthPeakY1;
            p.preamp[ch].depthPeakY1 = out;
            p.preamp[ch].presenceState = (out - p.preamp[ch].presenceState) * c3000 + p.preamp[ch].presenceState;
            out = (out - p.preamp[ch].presenceState) * (presence - 1.0f) + out;
            block.setSample ((int) ch, (int) i, out);
        }
    }
}

// Works in place at the host rate, stepping bass and master once per sample. It returns whether
// any sample reached 0.95 before the soft clip.
bool plainOutputLoop (PlainChain& p, const ChainParameters& parameters, float fs, float driveCompensation,
                      juce::dsp::AudioBlock<float> block)
{
    const float R = expf ((parameters.hpCut * -6.2831855f) / fs);
    const float cLP = 1.0f - expf ((parameters.lpCut * -6.2831855f) / fs);
    const float c220 = 1.0f - expf ((220.0f * -6.2831855f) / fs);
    bool clipped = false;
    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        const float bass = p.bassGain.getNextValue(), master = p.masterGain.getNextValue();
        for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
        {
            const float x = block.getSample ((int) ch, (int) i);
            // High pass: for a constant input the difference to the last input is 0, so the state
            // shrinks by R on each sample. The last input may be replaced only afterwards.
            p.outputHighPassState[ch] = ((x + p.outputHighPassState[ch]) - p.outputHighPassLastInput[ch]) * R;
            p.outputHighPassLastInput[ch] = x;
            p.outputLowPassState[ch] =
                (p.outputHighPassState[ch] - p.outputLowPassState[ch]) * cLP + p.outputLowPassState[ch];
            p.outputBassShelfState[ch] =
                (p.outputLowPassState[ch] - p.outputBassShelfState[ch]) * c220 + p.outputBassShelfState[ch];
            float y = (bass - 1.0f) * p.outputBassShelfState[ch] + p.outputLowPassState[ch];
            y = ((powf (10.0f, 0.25f) * master) * driveCompensation) * y;
            // The level is tested before the tanh, since the shaped sample cannot exceed 0.95: a y
            // of exactly 0.95 comes out as about 0.72.
            if (!clipped && std::abs (y) >= 0.95f)
                clipped = true;
            block.setSample ((int) ch, (int) i, referenceTanh (y / 0.95f) * 0.95f);
        }
    }
    return clipped;
}

// The snapshot a processor's chain would get: the store's defaults with the settings written.
ChainParameters withSettings (const PreampSettings& s)
{
    // This rig is never prepared or run; just its parameter store is read.
    ChainRig rig;
    rig.set ("oversampling", (float) s.factorIndex).set ("mode", (float) s.mode).set ("tightMode", s.tightMode);
    rig.set ("pedalEnabled", s.pedal).set ("odTone", s.odTone).set ("odDrive", s.odDrive).set ("odLevel", s.odLevel);
    return marvok::readChainParameters (rig->parameters);
}

TEST (ChainFormula, PreampMatchesThePlainFormulasBitForBit)
{
    const PreampSettings cases[] {
        { 0, 2, false, true, 5.0f, 8.0f, 6.0f },
        { 1, 0, false, false, 0.0f, 0.0f, 0.0f },
        { 2, 0, true, true, 10.0f, 24.0f, -12.0f },
        { 0, 1, false, true, 2.5f, 12.0f, 3.0f },
    };
    // Knob moves between blocks keep the smoothers ramping; "depth" crosses 0 dB.
    using Move = std::pair<float ChainParameters::*, float>;
    // Moves add up, as the parameters are not reset between blocks. A ramp needs 960 host samples
    // and the four blocks hold 384, so the third block, without moves, still ramps.
    const std::vector<std::vector<Move>> moves {
        { { &ChainParameters::depth, -6.0f }, { &ChainParameters::input, 12.0f } },
        { { &ChainParameters::depth, 12.0f },
          { &ChainParameters::mid, -20.0f },
          { &ChainParameters::treble, 12.0f },
          { &ChainParameters::presence, -6.0f } },
        {},
        { { &ChainParameters::drive, 0.0f }, { &ChainParameters::depth, 0.0f } },
    };

    for (const auto& settings : cases)
    {
        for (const int channels : { 1, 2 })
        {
            auto parameters = withSettings (settings);
            marvok::dsp::Preamp preamp;
            preamp.prepare (48000.0, 96, parameters);
            PlainChain plain (parameters, 48000.0);

            const int factor = 2 << settings.factorIndex;
            const float h = (float) factor * 48000.0f;
            for (size_t b = 0; b < moves.size(); ++b)
            {
                for (const auto& [knob, value] : moves[b])
                    parameters.*knob = value;

                const auto values = marvok::dsp::makePreampBlockValues (parameters, factor, 48000.0f);
                preamp.setTargets (parameters);
                plain.setTargets (parameters);
                ASSERT_EQ (values.oversampledRate, h);

                const int length = 96 * factor;
                auto chainBuffer = toBuffer (noise (length, 1.5f, (std::uint32_t) b + 1), channels);
                // The copy must be taken before process overwrites the buffer in place.
                auto plainBuffer = chainBuffer;
                preamp.process (juce::dsp::AudioBlock<float> (chainBuffer), values);
                plainPreamp (plain, settings, h, juce::dsp::AudioBlock<float> (plainBuffer));

                EXPECT_TRUE (sameBits (chainBuffer, plainBuffer))
                    << "factor index " << settings.factorIndex << ", mode " << settings.mode << ", block " << b;
                // A deviation can sit in a filter memory before it shows in the output, so the
                // states are compared after every block.
                EXPECT_EQ (preampStates (preamp), preampStates (plain));
                EXPECT_EQ (preamp.getSmoothers().depthGain.getCurrentValue(), plain.depthGain.getCurrentValue());
            }
        }
    }
}

// The output stage without its limiter, which the formulas leave to JUCE.
ChainParameters outputSettings (float hpCut, float lpCut)
{
    ChainRig rig;
    rig.set ("hpCut", hpCut).set ("lpCut", lpCut).set ("limiterEnabled", 0.0f);
    return marvok::readChainParameters (rig->parameters);
}

TEST (ChainFormula, OutputLoopMatchesThePlainFormulasBitForBit)
{
    const struct
    {
        float hpCut, lpCut, bass, master, drive;
    } cases[] { { 40.0f, 9500.0f, 0.0f, 0.0f, 18.0f },
                { 150.0f, 4000.0f, 18.0f, 12.0f, 36.0f },
                { 97.0f, 16000.0f, -12.0f, -30.0f, 0.0f } };

    for (const auto& c : cases)
    {
        auto parameters = outputSettings (c.hpCut, c.lpCut);
        marvok::dsp::OutputStage output;
        output.prepare ({ 44100.0, 300, 2 }, parameters);
        PlainChain plain (parameters, 44100.0);

        for (int b = 0; b < 3; ++b)
        {
            // Bass and master move in the second block. Their ramp takes 882 samples at 44.1 kHz
            // and 600 remain, so a moved knob is still ramping at the end.
            parameters.bass = b == 0 ? 0.0f : c.bass;
            parameters.master = b == 0 ? 0.0f : c.master;
            parameters.drive = c.drive;
            output.setTargets (parameters);
            plain.setTargets (parameters);

            auto chainBuffer = toBuffer (noise (300, 0.8f, (std::uint32_t) b + 5), 2);
            auto plainBuffer = chainBuffer;
            const bool chainClipped = output.process (juce::dsp::AudioBlock<float> (chainBuffer), parameters);
            // An eighth of the drive in dB: 36 dB gives 4.5 dB, 18 dB gives 2.25 dB.
            const float compensation = plainGain (c.drive * 4.5f / 36.0f);
            const bool plainClipped =
                plainOutputLoop (plain, parameters, 44100.0f, compensation, juce::dsp::AudioBlock<float> (plainBuffer));

            EXPECT_TRUE (sameBits (chainBuffer, plainBuffer)) << "hpCut " << c.hpCut << " block " << b;
            EXPECT_EQ (chainClipped, plainClipped);
            EXPECT_EQ (outputStates (output), outputStates (plain));
        }
    }
}

TEST (ChainFormula, ClipIsNotedFromExactlyNinetyFiveHundredthsBeforeTheSoftClip)
{
    // From cleared states, with bass, master and drive compensation at unity, the first output
    // sample before the soft clip is 10^0.25 * ((x * R) * cLP).
    const float R = expf ((40.0f * -6.2831855f) / 48000.0f);
    const float cLP = 1.0f - expf ((9500.0f * -6.2831855f) / 48000.0f);
    const auto firstOutput = [&] (float x) { return ((powf (10.0f, 0.25f) * 1.0f) * 1.0f) * ((x * R) * cLP); };

    // Dividing gives a start value near 0.755 that rounding may put a few steps off. The first
    // loop climbs until the output reaches 0.95, the second descends while the next smaller float
    // still reaches it, so x ends as the smallest input that counts as clipped.
    float x = 0.95f / firstOutput (1.0f);
    while (firstOutput (x) < 0.95f)
        x = std::nextafter (x, 2.0f);
    while (firstOutput (std::nextafter (x, 0.0f)) >= 0.95f)
        x = std::nextafter (x, 0.0f);

    auto parameters = outputSettings (40.0f, 9500.0f);
    parameters.bass = parameters.master = parameters.drive = 0.0f;
    // x and -x must raise the flag and the next float below x must not. Each gets a newly prepared
    // stage, because the formula holds only from cleared states.
    for (const float sample : { x, -x, std::nextafter (x, 0.0f) })
    {
        marvok::dsp::OutputStage output;
        output.prepare ({ 48000.0, 16, 1 }, parameters);
        output.setTargets (parameters);
        auto buffer = toBuffer ({ sample }, 1);
        const bool clipped = output.process (juce::dsp::AudioBlock<float> (buffer), parameters);
        EXPECT_EQ (clipped, std::abs (firstOutput (sample)) >= 0.95f) << sample;
        EXPECT_EQ (clipped, sample != std::nextafter (x, 0.0f));
        EXPECT_LE (std::abs (buffer.getSample (0, 0)), 0.95f);
    }
}
} // namespace
