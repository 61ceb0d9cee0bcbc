/*
 * Runs the whole processor through a ChainRig on synthetic signals and checks pass-through, gate
 * timing, smoothing, level bounds and recovery from extreme samples. Gains set before prepare
 * apply from the first sample, while gains set after it ramp over 20 ms, so the order of set and
 * prepare is part of each test. Runs that should do the same arithmetic are compared bit for bit,
 * which relies on the signal generators returning the same samples for the same arguments; the
 * measured gate times get a tolerance.
 */
#include "dsp/AmpMath.h"
#include "unit/ChainTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <iterator>
#include <numeric>

using namespace marvok::test;

namespace
{
// Compares the stored bytes, so 0.0 and -0.0 count as different and a NaN equals another NaN with
// the same bits.
bool bitIdentical (const Signal& a, const Signal& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

bool allZero (const std::vector<float>& values)
{
    return std::all_of (values.begin(), values.end(), [] (float x) { return x == 0.0f; });
}

// Quiet, clean and without cabinet or limiter, so the output follows the gate nearly linearly.
void setNearlyLinear (ChainRig& rig)
{
    rig.set ("mode", 0).set ("pedalEnabled", 0).set ("cabBypass", 1).set ("limiterEnabled", 0).set ("lpCut", 16000.0f);
}

// The envelope of a steady carrier: RMS over one period centred on each sample, times sqrt 2.
Signal envelope (const Signal& s, int period)
{
    // Samples within one period of either end stay 0, so callers must read further in. For a
    // 16-sample period the window runs from i - 8 to i + 7; a carrier of amplitude 0.02 sums to
    // 0.0032 there, and sqrt (2 * 0.0032 / 16) gives 0.02 back.
    Signal e (s.size(), 0.0f);
    for (size_t i = (size_t) period; i + (size_t) period < s.size(); ++i)
    {
        double sum = 0.0;
        for (size_t k = i - (size_t) period / 2; k < i - (size_t) period / 2 + (size_t) period; ++k)
            sum += (double) s[k] * s[k];
        e[i] = (float) std::sqrt (2.0 * sum / period);
    }
    return e;
}

TEST (ChainBlock, DefaultSettingsGiveFiniteBoundedOutput)
{
    ChainRig rig;
    rig.prepare (48000.0, 512);
    auto buffer = toBuffer (pluckedString (110.0f, 48000.0, 48000, 0.5f), 2);
    rig.render (buffer, 512);
    EXPECT_EQ (countNonFinite (buffer), 0);
    EXPECT_LE (peak (buffer), 1.0f);
    EXPECT_GT (peak (buffer), 0.01f);
}

TEST (ChainBlock, PassesThroughUnchangedBeforePreparationAndAfterRelease)
{
    const auto input = noise (256, 0.8f);
    ChainRig rig;
    rig->outputClipped = true;

    EXPECT_TRUE (bitIdentical (rig.render (input, 256), input));
    rig.prepare (48000.0, 256);
    // The prepared chain must change the signal, or the equalities before and after it would prove
    // nothing.
    EXPECT_FALSE (bitIdentical (rig.render (input, 256), input));
    rig->releaseResources();
    rig->outputClipped = false;
    // Noise of amplitude 10 is far above the clip level, so a chain still running would alter the
    // samples and raise the flag that was just lowered by hand.
    EXPECT_TRUE (bitIdentical (rig.render (noise (256, 10.0f), 256), noise (256, 10.0f)));
    EXPECT_FALSE (rig->outputClipped);
}

TEST (ChainBlock, WithoutInputChannelsEveryOutputIsCleared)
{
    ChainRig rig (makeLayout (juce::AudioChannelSet::disabled(), juce::AudioChannelSet::stereo()));
    // The same rig is tried first unprepared, then prepared. The buffer starts full of noise, so a
    // peak of 0 means the processor cleared it.
    for (const bool prepared : { false, true })
    {
        if (prepared)
            rig.prepare (48000.0, 128);
        auto buffer = toBuffer (noise (128, 0.5f), 2);
        rig.process (buffer);
        EXPECT_EQ (peak (buffer), 0.0f) << "prepared " << prepared;
        EXPECT_TRUE (allZero (channelStates (*rig)));
    }
}

TEST (ChainBlock, ChannelsBeyondTwoAreLeftAsTheyCame)
{
    const auto quad = juce::AudioChannelSet::quadraphonic();
    ChainRig rig (makeLayout (quad, quad));
    rig.prepare (48000.0, 128);
    auto buffer = toBuffer (noise (128, 0.5f), 4);
    rig.process (buffer);
    EXPECT_TRUE (bitIdentical (channel (buffer, 3), noise (128, 0.5f)));
    // A changed channel 0 shows that the chain did run on this buffer.
    EXPECT_FALSE (bitIdentical (channel (buffer, 0), noise (128, 0.5f)));
}

TEST (ChainBlock, PowerOffSilencesAndFreezesTheChainWhichThenResumes)
{
    const auto music = pluckedString (98.0f, 48000.0, 1024, 0.6f);
    const Signal first (music.begin(), music.begin() + 512), last (music.begin() + 512, music.end());

    // Both rigs play the same two halves; one is switched off between them and the other plays
    // straight through.
    ChainRig interrupted, continuous;
    for (auto* rig : { &interrupted, &continuous })
    {
        rig->set ("cabBypass", 1).prepare (48000.0, 512);
        rig->render (first, 512);
    }

    interrupted.set ("powerEnabled", 0);
    const auto frozen = channelStates (*interrupted);
    const float mid = gainSmoothers (*interrupted).mid.getCurrentValue();
    // The knob moves while the power is off. The smoother must neither advance nor take the new
    // target yet, which the checks on its value and on isSmoothing confirm.
    interrupted.set ("mid", 6.0f);
    EXPECT_EQ (peak (interrupted.render (noise (512, 0.9f), 512)), 0.0f);
    EXPECT_EQ (peak (interrupted.render (noise (512, 0.9f, 3), 512)), 0.0f);
    EXPECT_EQ (channelStates (*interrupted), frozen);
    EXPECT_EQ (gainSmoothers (*interrupted).mid.getCurrentValue(), mid);
    EXPECT_FALSE (gainSmoothers (*interrupted).mid.isSmoothing());

    interrupted.set ("powerEnabled", 1);
    continuous.set ("mid", 6.0f);
    // Both mid ramps now start on the same sample. Had the filter memories or the smoother moved
    // during the pause, the second halves would differ.
    EXPECT_TRUE (bitIdentical (interrupted.render (last, 512), continuous.render (last, 512)));
}

TEST (ChainBlock, GateOpensWithATwoMillisecondTimeConstant)
{
    // Right after preparation the gate gain is 0 and glides to 1, even with the gate off.
    ChainRig rig;
    setNearlyLinear (rig);
    rig.set ("gateEnabled", 0).prepare (48000.0, 480);
    const int latency = rig->getLatencySamples();

    const auto e = envelope (rig.render (sine (3000.0f, 48000.0, 4800, 0.02f), 480), 16);
    // The average starts 50 ms in, which is 25 time constants of 2 ms, so the opening glide no
    // longer counts.
    const double settled = std::accumulate (e.begin() + 2400, e.begin() + 4000, 0.0) / 1600.0;
    const auto shortfall = [&] (int t) { return settled - e[(size_t) (t + latency)]; };

    // The shortfall decays as exp (-t / tau), so two readings give tau without knowing the level.
    // They lie 192 samples apart; at 2 ms, or 96 samples, their ratio is e squared, and 192 / 2
    // gives 96 again.
    const double tau = (240.0 - 48.0) / std::log (shortfall (48) / shortfall (240));
    EXPECT_NEAR (tau / 48.0, 2.0, 0.15) << "ms";
}

TEST (ChainBlock, GateClosesWithASixtyMillisecondTimeConstant)
{
    ChainRig rig;
    setNearlyLinear (rig);
    rig.set ("gateEnabled", 1).set ("gateThreshold", -30.0f).prepare (48000.0, 480);
    const int latency = rig->getLatencySamples();

    // Well above the threshold for 0.3 s, then a quiet tail whose envelope is below it.
    auto input = sine (3000.0f, 48000.0, 28800, 0.3f);
    // The tail drops from amplitude 0.3 to 0.01, which is -40 dB against a threshold of -30 dB.
    for (size_t i = 14400; i < input.size(); ++i)
        input[i] *= 0.01f / 0.3f;
    const auto e = envelope (rig.render (input, 480), 16);
    const auto at = [&] (int msAfterDrop) { return (double) e[(size_t) (14400 + latency + msAfterDrop * 48)]; };

    // Readings 80 ms apart on a 60 ms decay have a ratio of about 3.79, whose logarithm is 1.333,
    // and 80 / 1.333 is 60.
    const double tau = 80.0 / std::log (at (20) / at (100));
    EXPECT_NEAR (tau, 60.0, 3.0) << "ms";
    EXPECT_GT (at (0) / at (20), 1.3) << "closing starts at once";
}

TEST (ChainBlock, SmoothersMoveOneStepPerHostSampleAtEveryFactor)
{
    // The order must match that of all(), because one index k addresses the knob, the chain's
    // smoother and its expected twin.
    const std::pair<const char*, float> targets[] { { "input", 6.0f }, { "drive", 30.0f },   { "bass", -6.0f },
                                                    { "mid", 12.0f },  { "treble", -12.0f }, { "presence", 0.0f },
                                                    { "depth", 9.0f }, { "master", -20.0f } };

    for (int factorIndex = 0; factorIndex < 3; ++factorIndex)
    {
        ChainRig rig;
        rig.set ("oversampling", (float) factorIndex).prepare (48000.0, 64);
        const auto all = gainSmoothers (*rig).all();

        std::vector<juce::SmoothedValue<float>> expected (8);
        for (size_t k = 0; k < 8; ++k)
        {
            expected[k].reset (48000.0, 0.02);
            expected[k].setCurrentAndTargetValue (all[k]->getCurrentValue());
            rig.set (targets[k].first, targets[k].second);
            expected[k].setTargetValue (marvok::dsp::decibelsToGain (targets[k].second));
        }

        // 15 blocks of 64 make exactly the 960 samples of the ramp, so the last block ends on the
        // target.
        for (int block = 0; block < 15; ++block)
        {
            rig.render (noise (64, 0.1f), 64);
            for (size_t k = 0; k < 8; ++k)
            {
                // The twin takes 64 steps per block at each factor. A chain stepping once per
                // oversampled sample would run ahead and finish its ramp early.
                for (int i = 0; i < 64; ++i)
                    expected[k].getNextValue();
                EXPECT_EQ (all[k]->getCurrentValue(), expected[k].getCurrentValue())
                    << targets[k].first << " factor index " << factorIndex << " block " << block;
            }
        }
        // 0.02 s at 48 kHz is 960 host samples, whatever the factor.
        for (size_t k = 0; k < 8; ++k)
            EXPECT_FALSE (all[k]->isSmoothing()) << targets[k].first;
    }
}

TEST (ChainBlock, ClipFlagFollowsTheLevelBeforeTheSoftClipWithOrWithoutLimiter)
{
    for (const float limiter : { 0.0f, 1.0f })
    {
        ChainRig rig;
        rig.set ("limiterEnabled", limiter).set ("master", -30.0f).prepare (48000.0, 256);

        rig.render (sine (440.0f, 48000.0, 2560, 0.001f), 256);
        EXPECT_FALSE (rig->consumeClipFlag()) << "quiet, limiter " << limiter;

        rig.set ("master", 12.0f).set ("drive", 36.0f);
        rig.render (sine (440.0f, 48000.0, 2560, 0.9f), 256);
        EXPECT_TRUE (rig->consumeClipFlag()) << "loud, limiter " << limiter;
        // Reading the flag also clears it, so a second read finds nothing.
        EXPECT_FALSE (rig->consumeClipFlag());
    }
}

TEST (ChainBlock, OutputIsBoundedBySoftClipAndLimiter)
{
    for (const float limiter : { 0.0f, 1.0f })
    {
        ChainRig rig;
        rig.set ("limiterEnabled", limiter).set ("master", 12.0f).set ("drive", 36.0f).set ("input", 30.0f);
        rig.set ("bass", 18.0f).set ("mode", 2).prepare (44100.0, 441);
        auto buffer = toBuffer (noise (44100, 4.0f), 2);
        rig.render (buffer, 441);
        // Without the limiter the soft clip keeps the output within 0.95; with it the bound is
        // full scale. The lower bound below makes sure the chain was really driven hard.
        EXPECT_LE (peak (buffer), limiter > 0.5f ? 1.0f : 0.95f);
        EXPECT_GT (peak (buffer), 0.5f);
    }
}

TEST (ChainBlock, MonoEqualsTheLeftChannelOfStereoWithIdenticalChannels)
{
    const auto input = pluckedString (82.4f, 44100.0, 22050, 0.7f);
    ChainRig mono (1), stereo (2);
    for (auto* rig : { &mono, &stereo })
        rig->set ("oversampling", 1).set ("limiterEnabled", 1).prepare (44100.0, 300);

    auto stereoBuffer = toBuffer (input, 2);
    stereo.render (stereoBuffer, 300);
    // Equality holds only if no channel influences the other and the limiter treats equal channels
    // alike.
    EXPECT_TRUE (bitIdentical (mono.render (input, 300), channel (stereoBuffer, 0)));
    EXPECT_TRUE (bitIdentical (channel (stereoBuffer, 1), channel (stereoBuffer, 0)));
}

TEST (ChainBlock, FiniteInputNeverGivesNaNOrInfinity)
{
    ChainRig rig;
    for (const auto& [id, value] : std::initializer_list<std::pair<const char*, float>> { { "input", 30 },
                                                                                          { "drive", 36 },
                                                                                          { "bass", 18 },
                                                                                          { "mid", 12 },
                                                                                          { "treble", 12 },
                                                                                          { "presence", 12 },
                                                                                          { "depth", 12 },
                                                                                          { "master", 12 },
                                                                                          { "odDrive", 24 },
                                                                                          { "odLevel", 12 },
                                                                                          { "mode", 2 },
                                                                                          { "oversampling", 2 },
                                                                                          { "limiterEnabled", 0 },
                                                                                          { "hpCut", 150 },
                                                                                          { "lpCut", 16000 } })
        rig.set (id, value);
    rig.prepare (96000.0, 256);

    Signal input = noise (9600, 1000.0f);
    // Every seventh sample becomes a spike of alternating sign: index 0 gets 1e6, index 7 gets
    // -1e6, index 14 gets 1e6 again.
    for (size_t i = 0; i < input.size(); i += 7)
        input[i] = (i / 7) % 2 == 0 ? 1e6f : -1e6f;
    auto buffer = toBuffer (input, 2);
    rig.render (buffer, 256);
    EXPECT_EQ (countNonFinite (buffer), 0);
    // The filter memories are checked too, since a non-finite value there would feed into later
    // blocks.
    for (const float s : channelStates (*rig))
        EXPECT_TRUE (std::isfinite (s));
}

TEST (ChainBlock, OverflowingOrNonFiniteHostSamplesDoNotPoisonTheChain)
{
    ChainRig rig;
    // The limiter's final clip would turn NaN into full scale and hide it.
    rig.set ("input", 30.0f).set ("drive", 36.0f).set ("oversampling", 2).set ("limiterEnabled", 0);
    rig.prepare (48000.0, 256);

    Signal input = noise (2560, 0.5f);
    const float extremes[] { FLT_MAX, -FLT_MAX, INFINITY, -INFINITY, NAN, 1e30f, -1e30f };
    // 70 positions are overwritten, so each of the seven extremes occurs ten times, at changing
    // places within the 256-sample blocks.
    for (size_t i = 0; i < input.size(); i += 37)
        input[i] = extremes[(i / 37) % std::size (extremes)];
    auto buffer = toBuffer (input, 2);
    rig.render (buffer, 256);
    EXPECT_EQ (countNonFinite (buffer), 0);
    for (const float s : channelStates (*rig))
        EXPECT_TRUE (std::isfinite (s));

    // The chain goes on producing sound afterwards.
    const auto after = rig.render (pluckedString (110.0f, 48000.0, 4800, 0.5f), 256);
    EXPECT_EQ (countNaN (after.data(), (int) after.size()), 0);
    EXPECT_GT (peak (after), 0.01f);
}

TEST (ChainBlock, TinyInputsAndLongSilenceLeaveNoDenormals)
{
    ChainRig rig;
    rig.set ("gateEnabled", 0).prepare (44100.0, 512);
    // Loud noise first charges the filter memories, so that they have something to decay from
    // during the tiny input and the silence.
    rig.render (noise (4410, 0.8f), 512);

    Signal tiny (4410);
    // The values are 0, 0.2, 0.4, 0.6 and 0.8 times FLT_MIN with alternating sign, so all but the
    // zeros are denormal on input.
    for (size_t i = 0; i < tiny.size(); ++i)
        tiny[i] = (i % 2 == 0 ? 1.0f : -1.0f) * FLT_MIN * (float) (i % 5) * 0.2f;
    auto buffer = toBuffer (tiny, 2);
    rig.render (buffer, 512);
    auto silence = toBuffer (Signal (44100 * 5, 0.0f), 2);
    rig.render (silence, 512);

    for (const auto* b : { &buffer, &silence })
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (countDenormals (b->getReadPointer (ch), b->getNumSamples()), 0);
    const auto states = channelStates (*rig);
    EXPECT_EQ (countDenormals (states.data(), (int) states.size()), 0);
}

TEST (ChainBlock, BlockLongerThanPreparedIsProcessedInPreparedPieces)
{
    const auto input = pluckedString (196.0f, 48000.0, 1000, 0.5f);
    ChainRig longBlock, hostBlocks;
    for (auto* rig : { &longBlock, &hostBlocks })
        rig->prepare (48000.0, 64);

    // The single block of 1000 must be cut like the host's blocks: 15 pieces of 64 and one of 40.
    EXPECT_TRUE (bitIdentical (longBlock.render (input, 1000), hostBlocks.render (input, 64)));
}
} // namespace
