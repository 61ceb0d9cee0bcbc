/*
 * Runs state restores and program changes on one thread while another processes audio, then
 * compares the result with a second processor that received just the last operation. The
 * operations follow from a counter, so the last one can be worked out again after the loop. The
 * audio thread is joined before anything is compared.
 */
#include "CabinetTestFiles.h"
#include "ChainTestRig.h"
#include "support/ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace marvok::test;

namespace
{
// Keeps the fallback's log line out of the test output.
struct SilentLog : juce::Logger
{
    // The logger is global and JUCE does not take ownership, so the destructor has to clear it.
    // Declared before the rig and the audio thread, this object outlives both.
    SilentLog() { juce::Logger::setCurrentLogger (this); }
    ~SilentLog() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String&) override {}
};
} // namespace

// The host's thread restores states (with a user file, without one, with one that is gone) and
// applies programs while the audio thread processes blocks. Afterwards the instance holds exactly
// the last state applied, and one more block settles the cabinet.
TEST (StateConcurrency, RestoresAndProgramsWhileTheAudioThreadProcesses)
{
    ScratchDirectory scratch;
    const auto file = writeWav (scratch / "cab.wav", 300);

    // In order: program 5 without a user file, program 5 with one, and program 1 naming a file
    // that does not exist.
    std::vector<juce::MemoryBlock> states;
    {
        MarvokAudioProcessor source;
        source.setCurrentProgram (5);
        states.push_back (save (source));
        ASSERT_TRUE (source.cabinetSelector.loadCustomImpulseResponse (file));
        states.push_back (save (source));
        source.setCurrentProgram (1);
        // Written straight into the tree, since there is no file to load; this must follow the
        // program change, which removes the property.
        source.apvts.state.setProperty (marvok::CabinetSelector::pathProperty, (scratch / "gone.wav").getFullPathName(),
                                        nullptr);
        states.push_back (save (source));
    }

    SilentLog log;
    ChainRig rig;
    rig.prepare (48000.0, 64);

    std::atomic<bool> stopping { false };
    std::atomic<int> blocks { 0 }, nonFiniteBlocks { 0 };
    std::thread audio (
        [&]
        {
            const auto input = sine (220.0f, 48000.0, 64, 0.3f);
            juce::AudioBuffer<float> block (2, 64);
            while (!stopping)
            {
                // The input is copied in again each time because processing overwrites the block.
                for (int channel = 0; channel < 2; ++channel)
                    block.copyFrom (channel, 0, input.data(), 64);
                rig.process (block);
                if (countNonFinite (block) > 0)
                    ++nonFiniteBlocks;
                ++blocks;
            }
        });

    int operations = 0;
    // Runs until both counts are reached, so a slow audio thread still gets 2000 blocks against
    // changing state.
    for (; operations < 300 || blocks < 2000; ++operations)
    {
        const auto& state = states[(size_t) operations % states.size()];
        rig->setStateInformation (state.getData(), (int) state.getSize());
        // Every fourth restore is followed by a program: 3, 0, 4, 1, 5, 2, 6 and round again, as 4
        // and 7 share no factor.
        if (operations % 4 == 3)
            rig->setCurrentProgram (operations % 7);
        std::this_thread::yield();
    }
    stopping = true;
    audio.join();
    EXPECT_EQ (nonFiniteBlocks, 0);

    // operations is now one past the last index. If it stopped at 300, the last was 299: state 299
    // % 3 = 2, then, as 299 % 4 = 3, program 299 % 7 = 5.
    const auto& last = states[(size_t) (operations - 1) % states.size()];
    MarvokAudioProcessor expected;
    expected.setStateInformation (last.getData(), (int) last.getSize());
    if ((operations - 1) % 4 == 3)
        expected.setCurrentProgram ((operations - 1) % 7);
    EXPECT_EQ (allPlainValues (*rig), allPlainValues (expected));
    EXPECT_EQ (rig->cabinetSelector.view().customIrActive, expected.cabinetSelector.view().customIrActive);
    EXPECT_EQ (rig->apvts.state.toXmlString(), expected.apvts.state.toXmlString());

    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    // The selector acts on a pending cabinet during a block, so one more is needed before its view
    // can be compared with the parameter.
    rig.process (block);
    const int cabinet = juce::roundToInt (rig->getParameterValue (marvok::params::id::cabinet));
    if (rig->cabinetSelector.view().customIrActive)
        EXPECT_EQ (rig->cabinetSelector.view().customIrCabinetIndex, cabinet);
    else
        EXPECT_EQ (rig->cabinetSelector.view().loadedCabinetIndex, cabinet);
}
