/*
 * Pins down what a newly constructed processor reports before prepareToPlay has run: its answers
 * to the host, its buses and the initial state of its members. The last test changes one instance
 * and checks that a second one keeps its defaults.
 */
#include "processor/PluginProcessor.h"
#include "unit/CabinetTestFiles.h"
#include "unit/ChainTestRig.h"

#include <gtest/gtest.h>

TEST (ProcessorIdentity, FreshInstanceAnswers)
{
    MarvokAudioProcessor p;
    EXPECT_EQ (p.getName(), "Marvok");
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 7);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_FALSE (p.supportsDoublePrecisionProcessing());
    EXPECT_FALSE (p.supportsMPE());
    EXPECT_EQ (p.getBypassParameter(), nullptr);
    EXPECT_EQ (p.getLatencySamples(), 0);
}

TEST (ProcessorIdentity, BusesAreStereoInputAndOutput)
{
    MarvokAudioProcessor p;
    // Fatal, because the bus pointers fetched below are used without a null check.
    ASSERT_EQ (p.getBusCount (true), 1);
    ASSERT_EQ (p.getBusCount (false), 1);
    const auto* in = p.getBus (true, 0);
    const auto* out = p.getBus (false, 0);
    EXPECT_EQ (in->getName(), "Input");
    EXPECT_EQ (out->getName(), "Output");
    EXPECT_EQ (in->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (out->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (in->isEnabledByDefault());
    EXPECT_TRUE (out->isEnabledByDefault());
}

TEST (ProcessorIdentity, MembersStartAsConstructed)
{
    MarvokAudioProcessor p;
    // Index 1 agrees with the default of the "cabinet" parameter.
    EXPECT_EQ (p.cabinetSelector.view().loadedCabinetIndex, 1);
    EXPECT_EQ (p.cabinetSelector.view().customIrCabinetIndex, 1);
    EXPECT_FALSE (p.cabinetSelector.view().customIrActive);
    EXPECT_FALSE (p.outputClipped.load());
    const auto& chain = p.getChain();
    // The rate held until prepare supplies the real one; isPrepared tells the two situations
    // apart.
    EXPECT_EQ (chain.getSampleRate(), 44100.0f);
    EXPECT_FALSE (chain.isPrepared());
    for (size_t k = 0; k < 3; ++k)
    {
        EXPECT_EQ (chain.getOversampling().getOversampler (k), nullptr);
        EXPECT_EQ (chain.getOversampling().getLatencyDelay (k), nullptr);
    }
    EXPECT_EQ (chain.getCabinet().getPreCabinetBuffer().getNumChannels(), 0);
    EXPECT_EQ (chain.getCabinet().getPreCabinetBuffer().getNumSamples(), 0);
    for (auto* smoother : marvok::test::gainSmoothers (p).all())
    {
        // Zero and not unity gain: the smoothers take up the parameter gains only in prepare.
        EXPECT_EQ (smoother->getCurrentValue(), 0.0f);
        EXPECT_EQ (smoother->getTargetValue(), 0.0f);
        EXPECT_FALSE (smoother->isSmoothing());
    }
    for (const float state : marvok::test::channelStates (p))
        EXPECT_EQ (state, 0.0f);
}

TEST (ProcessorIdentity, TwoInstancesShareNoState)
{
    MarvokAudioProcessor a, b;
    // Normalised 1 is the top of the range, 36 dB for drive, so a shared value would show up in
    // the other instance as 36 instead of the default 18.
    a.parameters[marvok::params::id::drive].setValueNotifyingHost (1.0f);
    marvok::test::useUserFile (a);
    EXPECT_EQ (b.getParameterValue (marvok::params::id::drive), 18.0f);
    EXPECT_FALSE (b.cabinetSelector.view().customIrActive);
    EXPECT_NE (&a.apvts.state, &b.apvts.state);
}
