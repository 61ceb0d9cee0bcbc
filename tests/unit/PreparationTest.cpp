/*
 * Takes the processor through preparation, processing, repeated preparation and release, and
 * checks what each step changes or leaves alone. ChainRig drives the processor, while the chain's
 * const getters expose oversamplers, delay lines, smoothers and buffers. Parameters set before
 * prepare become the smoothers' starting gains; those set afterwards are reached by a ramp. The
 * oversampler slots are filled only between prepare and release, so code that dereferences them
 * has to run in that span.
 */
#include "dsp/AmpMath.h"
#include "unit/ChainTestRig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace marvok::test;

namespace
{
const marvok::dsp::OversamplingStage& oversampling (const MarvokAudioProcessor& p)
{
    return p.getChain().getOversampling();
}

// Needs a prepared processor, because the slot is null before prepare and after release. A
// fractional latency counts as the next whole sample, so 4.2 would give 5.
int roundedUpLatency (const MarvokAudioProcessor& p, size_t k)
{
    return (int) std::ceil (oversampling (p).getOversampler (k)->getLatencyInSamples());
}

TEST (Preparation, LatencyIsTheLargestRoundedUpOversamplerLatencyWhateverTheRateOrBlock)
{
    ChainRig rig;
    EXPECT_EQ (rig->getLatencySamples(), 0);

    int firstLatency = -1;
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const int block : { 1, 17, 512 })
        {
            rig.prepare (rate, block);
            int largest = 0, slowest = 0;
            for (size_t k = 0; k < 3; ++k)
            {
                // 2 << k gives 2, 4 and 8, in the order of the "oversampling" choices.
                EXPECT_EQ (oversampling (*rig).getOversampler (k)->getOversamplingFactor(), size_t (2) << k);
                // The strict comparison keeps the first index on a tie; each of the tied
                // oversamplers would need no extra delay.
                if (roundedUpLatency (*rig, k) > largest)
                    largest = roundedUpLatency (*rig, k), slowest = (int) k;
            }
            EXPECT_EQ (rig->getLatencySamples(), largest);
            // With a latency of zero throughout, the equalities here would hold without showing
            // anything.
            EXPECT_GT (largest, 0);

            // Every oversampler plus its delay line comes to the common latency; the slowest one needs none.
            for (size_t k = 0; k < 3; ++k)
                EXPECT_EQ (roundedUpLatency (*rig, k) + (int) oversampling (*rig).getLatencyDelay (k)->getDelay(),
                           largest)
                    << k;
            EXPECT_EQ (oversampling (*rig).getLatencyDelay ((size_t) slowest)->getDelay(), 0.0f);

            // The first combination sets the reference, and -1 marks it as not yet taken. The
            // later rates and block sizes must give the same latency.
            if (firstLatency < 0)
                firstLatency = largest;
            EXPECT_EQ (largest, firstLatency) << rate << " Hz, block " << block;
        }
    }
}

TEST (Preparation, ReportedLatencyHoldsForEveryOversamplingChoice)
{
    // Each choice delays an impulse through the oversampler and its delay line by the same amount.
    ChainRig rig (1);
    rig.prepare (48000.0, 256);
    const int latency = rig->getLatencySamples();

    for (size_t k = 0; k < 3; ++k)
    {
        // A new stage for each choice, so no filter or delay content from the previous impulse
        // leaks into this response. Its prepare returns the common latency, which must equal what
        // the processor reports.
        marvok::dsp::OversamplingStage stage;
        EXPECT_EQ (stage.prepare ({ 48000.0, 256, 1 }), latency);

        auto buffer = toBuffer (impulse (256, 10), 1);
        juce::dsp::AudioBlock<float> block (buffer);
        stage.up (k, block);
        stage.downAndAlign (k, block);

        // Centre of gravity of the response: the group delay at low frequencies.
        double sum = 0.0, weighted = 0.0;
        for (int i = 0; i < 256; ++i)
            sum += buffer.getSample (0, i), weighted += buffer.getSample (0, i) * (double) i;
        // Subtracting 10 removes the impulse's own position. The tolerance leaves room for
        // rounding up, which adds less than one sample: a true delay of 4.3 reported as 5 is off
        // by 0.7.
        EXPECT_NEAR (weighted / sum - 10.0, latency, 1.0) << "choice " << k;
    }
}

TEST (Preparation, SmoothersStartAtTheParameterGainsWithoutRamp)
{
    ChainRig rig;
    // Set before prepare, which takes the current parameter values as starting gains; set
    // afterwards, they would begin a ramp.
    rig.set ("input", 0.0f).set ("master", -30.0f).set ("bass", 6.0f);
    rig.prepare (44100.0, 128);

    const auto smoothers = gainSmoothers (*rig);
    // Drive is left at its default of 18 dB, and 10^(18/20) is about 7.943. By the same formula
    // -30 dB gives 0.0316 and 6 dB gives 1.995.
    EXPECT_NEAR (smoothers.drive.getCurrentValue(), 7.943282f, 1e-5f);
    EXPECT_EQ (smoothers.input.getCurrentValue(), 1.0f);
    EXPECT_NEAR (smoothers.master.getCurrentValue(), 0.0316228f, 1e-6f);
    EXPECT_NEAR (smoothers.bass.getCurrentValue(), 1.9952623f, 1e-6f);
    for (auto* s : smoothers.all())
    {
        EXPECT_FALSE (s->isSmoothing());
        EXPECT_EQ (s->getCurrentValue(), s->getTargetValue());
    }
    EXPECT_EQ (rig->getChain().getSampleRate(), 44100.0f);
}

TEST (Preparation, PreparesEveryObjectForTheChannelCount)
{
    ChainRig mono (1);
    mono.prepare (48000.0, 300);
    EXPECT_EQ (mono->getChain().getCabinet().getPreCabinetBuffer().getNumChannels(), 1);
    EXPECT_EQ (mono->getChain().getCabinet().getPreCabinetBuffer().getNumSamples(), 300);

    ChainRig stereo;
    stereo.prepare (48000.0, 300);
    EXPECT_EQ (stereo->getChain().getCabinet().getPreCabinetBuffer().getNumChannels(), 2);

    // No input channels still gives a buffer of one channel, and four channels below give two, so
    // the count is held between 1 and 2. The normal layout rule refuses both layouts, hence the
    // rig's layout constructor.
    ChainRig noInput (makeLayout (juce::AudioChannelSet::disabled(), juce::AudioChannelSet::stereo()));
    noInput.prepare (48000.0, 64);
    EXPECT_EQ (noInput->getChain().getCabinet().getPreCabinetBuffer().getNumChannels(), 1);

    ChainRig wide (makeLayout (juce::AudioChannelSet::quadraphonic(), juce::AudioChannelSet::quadraphonic()));
    wide.prepare (48000.0, 64);
    EXPECT_EQ (wide->getChain().getCabinet().getPreCabinetBuffer().getNumChannels(), 2);
}

TEST (Preparation, PreparingAgainClearsStatesAndRestartsSmoothersButKeepsLatencyAndCabinet)
{
    ChainRig rig;
    rig.prepare (48000.0, 256);
    const int latency = rig->getLatencySamples();
    const int irSize = rig->getChain().getCabinet().getConvolution().getCurrentIRSize();

    auto buffer = toBuffer (noise (256, 0.5f), 2);
    rig.process (buffer);
    // Changed after the first block, so the second block starts a ramp that is still running when
    // it ends. The two assertions below confirm the ramp and the nonzero states; otherwise the
    // checks after the second prepare could pass without anything having been reset.
    rig.set ("mid", 12.0f);
    rig.process (buffer);
    ASSERT_TRUE (gainSmoothers (*rig).mid.isSmoothing());
    ASSERT_NE (channelStates (*rig), std::vector<float> (channelStates (*rig).size(), 0.0f));

    // Only the address is kept, for comparison; it is not dereferenced after the second prepare.
    const auto* oldOversampler = oversampling (*rig).getOversampler (0);
    rig.prepare (48000.0, 256);

    EXPECT_NE (oversampling (*rig).getOversampler (0), oldOversampler);
    EXPECT_EQ (channelStates (*rig), std::vector<float> (channelStates (*rig).size(), 0.0f));
    EXPECT_FALSE (gainSmoothers (*rig).mid.isSmoothing());
    // The smoother jumps to the 12 dB set before this prepare, a gain of about 3.98, instead of
    // finishing the ramp.
    EXPECT_FLOAT_EQ (gainSmoothers (*rig).mid.getCurrentValue(), marvok::dsp::decibelsToGain (12.0f));
    EXPECT_EQ (rig->getLatencySamples(), latency);
    EXPECT_EQ (rig->getChain().getCabinet().getConvolution().getCurrentIRSize(), irSize);
}

TEST (Preparation, ReleaseEmptiesTheSlotsAndKeepsTheRest)
{
    ChainRig rig;
    rig->releaseResources(); // before any preparation: nothing to do
    rig.prepare (48000.0, 128);
    const int latency = rig->getLatencySamples();

    rig->releaseResources();
    // The second call meets slots that are already empty and must change nothing.
    rig->releaseResources();
    for (size_t k = 0; k < 3; ++k)
    {
        EXPECT_EQ (oversampling (*rig).getOversampler (k), nullptr);
        EXPECT_EQ (oversampling (*rig).getLatencyDelay (k), nullptr);
    }
    EXPECT_EQ (rig->getLatencySamples(), latency);
    EXPECT_EQ (rig->getChain().getCabinet().getPreCabinetBuffer().getNumSamples(), 128);
    EXPECT_EQ (rig->getChain().getSampleRate(), 48000.0f);
}

TEST (Preparation, OnlyMatchingMonoOrStereoLayoutsAreAccepted)
{
    using Set = juce::AudioChannelSet;
    // Equal sets on both sides are not enough: three, four and six channels are refused. Two
    // discrete channels are refused too, so the rule looks at the kind of channel set and not just
    // the count.
    const struct
    {
        Set in, out;
        bool accepted;
    } cases[] {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::disabled(), Set::mono(), false },
        { Set::stereo(), Set::disabled(), false },
        { Set::disabled(), Set::disabled(), false },
        { Set::createLCR(), Set::createLCR(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::discreteChannels (2), Set::discreteChannels (2), false },
    };

    ChainRig rig;
    for (const auto& c : cases)
        EXPECT_EQ (rig->isBusesLayoutSupported (makeLayout (c.in, c.out)), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();

    // Holds no bus at all, unlike the disabled pairs above, which have one bus on each side.
    juce::AudioProcessor::BusesLayout noBuses;
    EXPECT_FALSE (rig->isBusesLayoutSupported (noBuses));
}
} // namespace
