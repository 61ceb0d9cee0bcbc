/*
 * Drives a processor through choices of built-in cabinet and user impulse response file and checks
 * the requests that follow. A table lists events with the full selection state expected after each
 * one, and a fixture applies them to a prepared rig, comparing after every step. A user file
 * counts as a request as soon as it is accepted, while a built-in cabinet is requested by the next
 * powered block. The later tests call the processor directly for what the table cannot show: where
 * the samples go, what listeners hear, allocations, a held guard and the sound itself.
 */
#include "CabinetTestFiles.h"
#include "ChainTestRig.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace marvok::test;

namespace
{
// What lastRequest holds after a user file was requested, in place of a built-in index from 0 to
// 3. The short name keeps the table rows narrow.
constexpr int U = MarvokAudioProcessor::userImpulseResponseRequest;

TEST (CabinetNames, IndexIsClampedToTheFourResources)
{
    // Both ends are tried inside and outside the range: -5 gives the name of index 0 and 9 that of
    // index 3. The number in a name is not the index plus one, since index 3 is Cab6.
    const std::pair<int, const char*> cases[] {
        { -5, "Cab1_Vintage_Dark_48k_24bit_wav" }, { 0, "Cab1_Vintage_Dark_48k_24bit_wav" },
        { 1, "Cab2_Modern_Mid_48k_24bit_wav" },    { 2, "Cab3_Bright_Edge_48k_24bit_wav" },
        { 3, "Cab6_Twin_Sparkle_48k_24bit_wav" },  { 9, "Cab6_Twin_Sparkle_48k_24bit_wav" },
    };
    for (const auto& [index, name] : cases)
        EXPECT_STREQ (MarvokAudioProcessor::getCabinetResourceName (index), name) << index;
}

TEST (CabinetBuiltIn, EveryIndexRequestsItsClampedCabinet)
{
    MarvokAudioProcessor p;
    for (const auto& [index, requested] : { std::pair { 7, 3 }, { -1, 0 }, { 2, 2 }, { 0, 0 } })
    {
        // One processor serves all the rows, so the count is compared with its value just before
        // the call.
        const int before = p.impulseResponseRequestCount;
        p.loadBuiltInCabinet (index);
        EXPECT_EQ (p.impulseResponseRequestCount, before + 1) << index;
        EXPECT_EQ (p.lastImpulseResponseRequest, requested) << index;
    }
    // Construction recorded 1 and the direct calls above have not touched it.
    EXPECT_EQ (p.loadedCabinetIndex, 1) << "callers record the index, not the request";
}

//==============================================================================
// The selection state machine, driven through its events on a prepared processor whose blocks
// run through processBlock.
enum class Event { block, cabinet, power, acceptFile, rejectFile, select };

// The whole selection state after one step, so a step that should change nothing is checked as
// strictly as one that should. The table fills these fields by position; reordering them means
// reordering every row.
struct Expected
{
    // True from the moment a user file is accepted, even before a block has taken it.
    bool active;
    // The built-in cabinet on record, or -1 when there is none: a user file is in use, or a select
    // still waits for its block.
    int loaded;
    // Where cabinet stood when the last user file was accepted, and 1 before any was. It outlives
    // the file: after the file loaded at 2 is dropped at 0, this is still 2.
    int customIndex;
    // A block that drops the file keeps its stored path, whereas a select clears it.
    bool hasPath;
    int requests; // since construction, whose request is the first
    int lastRequest;
    // Set on acceptance and cleared when a powered block hands the file over or drops it, or when
    // a select discards it.
    bool userFileDue;
};

// The value is a cabinet index for cabinet and select, and 0 or 1 for power; the block and file
// events ignore it.
struct Step
{
    Event event;
    int value;
    Expected expected;
};

struct Case
{
    const char* name;
    std::vector<Step> steps;
};

// In the third case the file is accepted with cabinet at 2, so customIndex becomes 2 and U is
// request 3. Moving cabinet to 0 changes nothing until the next block, which drops the file and
// makes request 4 for cabinet 0. Back at 2, request 5 is for built-in cabinet 2, because a dropped
// file is not revived.
const std::vector<Case> selectionCases {
    { "a new instance requested cabinet 1; a block at 1 requests nothing",
      { { Event::block, 0, { false, 1, 1, false, 1, 1, false } } } },
    { "cabinet moved from 1 to 3: the next block requests 3 once",
      { { Event::cabinet, 3, { false, 1, 1, false, 1, 1, false } },
        { Event::block, 0, { false, 3, 1, false, 2, 3, false } },
        { Event::block, 0, { false, 3, 1, false, 2, 3, false } } } },
    { "user file loaded at 2: kept at 2, dropped at 0 in that block, not back at 2",
      { { Event::cabinet, 2, { false, 1, 1, false, 1, 1, false } },
        { Event::block, 0, { false, 2, 1, false, 2, 2, false } },
        { Event::acceptFile, 0, { true, -1, 2, true, 3, U, true } },
        { Event::block, 0, { true, -1, 2, true, 3, U, false } },
        { Event::block, 0, { true, -1, 2, true, 3, U, false } },
        { Event::cabinet, 0, { true, -1, 2, true, 3, U, false } },
        { Event::block, 0, { false, 0, 2, true, 4, 0, false } },
        { Event::cabinet, 2, { false, 0, 2, true, 4, 0, false } },
        { Event::block, 0, { false, 2, 2, true, 5, 2, false } } } },
    { "a rejected file changes nothing, with a built-in or a user file in use",
      { { Event::rejectFile, 0, { false, 1, 1, false, 1, 1, false } },
        { Event::acceptFile, 0, { true, -1, 1, true, 2, U, true } },
        { Event::rejectFile, 0, { true, -1, 1, true, 2, U, true } },
        { Event::block, 0, { true, -1, 1, true, 2, U, false } },
        { Event::rejectFile, 0, { true, -1, 1, true, 2, U, false } } } },
    { "select 2 while a user file is in use and cabinet already is 2",
      { { Event::cabinet, 2, { false, 1, 1, false, 1, 1, false } },
        { Event::acceptFile, 0, { true, -1, 2, true, 2, U, true } },
        { Event::block, 0, { true, -1, 2, true, 2, U, false } },
        { Event::select, 2, { false, -1, 2, false, 2, U, false } },
        { Event::block, 0, { false, 2, 2, false, 3, 2, false } } } },
    { "select clamps its index, requests nothing itself, and the next block does",
      { { Event::select, 9, { false, -1, 1, false, 1, 1, false } },
        { Event::block, 0, { false, 3, 1, false, 2, 3, false } },
        { Event::select, -5, { false, -1, 1, false, 2, 3, false } },
        { Event::block, 0, { false, 0, 1, false, 3, 0, false } } } },
    { "a file selected away before any block took it is never handed over",
      { { Event::acceptFile, 0, { true, -1, 1, true, 2, U, true } },
        { Event::select, 1, { false, -1, 1, false, 2, U, false } },
        { Event::block, 0, { false, 1, 1, false, 3, 1, false } } } },
    { "the same file twice: both are requested",
      { { Event::acceptFile, 0, { true, -1, 1, true, 2, U, true } },
        { Event::block, 0, { true, -1, 1, true, 2, U, false } },
        { Event::acceptFile, 0, { true, -1, 1, true, 3, U, true } },
        { Event::block, 0, { true, -1, 1, true, 3, U, false } } } },
    { "power off: a file is requested at once; blocks switch nothing until power is back",
      { { Event::power, 0, { false, 1, 1, false, 1, 1, false } },
        { Event::cabinet, 2, { false, 1, 1, false, 1, 1, false } },
        { Event::block, 0, { false, 1, 1, false, 1, 1, false } },
        { Event::acceptFile, 0, { true, -1, 2, true, 2, U, true } },
        { Event::block, 0, { true, -1, 2, true, 2, U, true } },
        { Event::power, 1, { true, -1, 2, true, 2, U, true } },
        { Event::block, 0, { true, -1, 2, true, 2, U, false } } } },
    { "cabinet moved while power is off drops the file at the first powered block",
      { { Event::power, 0, { false, 1, 1, false, 1, 1, false } },
        { Event::acceptFile, 0, { true, -1, 1, true, 2, U, true } },
        { Event::cabinet, 3, { true, -1, 1, true, 2, U, true } },
        { Event::block, 0, { true, -1, 1, true, 2, U, true } },
        { Event::power, 1, { true, -1, 1, true, 2, U, true } },
        { Event::block, 0, { false, 3, 1, true, 3, 3, false } } } },
};

class CabinetSelectionMachine : public ::testing::Test
{
protected:
    // A failed ASSERT leaves only this function, not the calling test, which then goes on to its
    // own comparison.
    void apply (ChainRig& rig, const Step& step)
    {
        switch (step.event)
        {
            // The whole processBlock path runs here, so the power switch decides whether the
            // cabinet is switched. The last two cases depend on that.
            case Event::block: rig.process (silence); break;
            case Event::cabinet: rig.set ("cabinet", (float) step.value); break;
            case Event::power: rig.set ("powerEnabled", (float) step.value); break;
            case Event::acceptFile: ASSERT_TRUE (rig->loadCustomImpulseResponse (userFile)); break;
            case Event::rejectFile: ASSERT_FALSE (rig->loadCustomImpulseResponse (textFile)); break;
            case Event::select: rig->selectBuiltInCabinet (step.value); break;
        }
    }

    // Adds the one value a static table cannot hold, the path inside a scratch directory known
    // only at run time. Every row can share it because acceptFile loads the same file each time.
    CabinetSelection expectedSelection (const Expected& e) const
    {
        return { e.active, e.loaded,       e.customIndex, e.hasPath, e.hasPath ? userFile.getFullPathName() : "",
                 e.requests, e.lastRequest, e.userFileDue };
    }

    // Must stay above the two files: members are initialised in order of declaration, and both
    // paths are built from this one.
    ScratchDirectory scratch;
    juce::File userFile = writeWav (scratch / "user cab.wav", 512);
    // Just a path until SetUp writes plain text there. The extension is that of a wave file, so
    // the name does not give the bad content away.
    juce::File textFile = scratch / "notes.wav";
    juce::AudioBuffer<float> silence { 2, 64 };

    void SetUp() override
    {
        ASSERT_TRUE (textFile.replaceWithText ("RIFF? not really"));
        silence.clear();
    }
};

TEST_F (CabinetSelectionMachine, EveryEventMakesItsTransition)
{
    for (const auto& c : selectionCases)
    {
        SCOPED_TRACE (c.name);
        ChainRig rig;
        rig.prepare (48000.0, 64);
        // The state all rows start from. Preparing the rig must not add to the single request made
        // at construction.
        ASSERT_EQ (CabinetSelection::of (*rig), expectedSelection ({ false, 1, 1, false, 1, 1, false }));

        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            apply (rig, c.steps[i]);
            // A mismatch ends the whole test, so the steps and cases after it do not run.
            ASSERT_EQ (CabinetSelection::of (*rig), expectedSelection (c.steps[i].expected)) << "after step " << i + 1;
        }
    }
}

// A file dropped before delivery must keep its samples out of the convolution; one delivered
// must have moved them there.
TEST_F (CabinetSelectionMachine, OnlyAFileStillInUseReachesTheConvolution)
{
    for (const bool moveAwayFirst : { false, true })
    {
        MarvokAudioProcessor p;
        ASSERT_TRUE (p.loadCustomImpulseResponse (userFile));
        ASSERT_EQ (p.pendingUserImpulseResponse.samples.getNumSamples(), 512);
        // The file was accepted with cabinet at its default of 1, so 0 counts as moving away from
        // it.
        if (moveAwayFirst)
            setCabinet (p, 0.0f);
        p.switchCabinetForBlock();
        // Delivery moves the buffer out and leaves 0 samples behind. After a drop all 512 are
        // still here, which shows that they were not handed over.
        EXPECT_EQ (p.pendingUserImpulseResponse.samples.getNumSamples(), moveAwayFirst ? 512 : 0);
    }
}

//==============================================================================
struct PropertyChangeCounter : juce::ValueTree::Listener
{
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property) override
    {
        // Other properties of the tree reach this listener too, so they are filtered out by name.
        if (property.toString() == MarvokAudioProcessor::customImpulseResponsePathProperty)
            ++changes;
    }
    int changes = 0;
};

struct CabinetChangeCounter : juce::AudioProcessorParameter::Listener
{
    // Counts notifications whatever the value, so that setting cabinet to the value it already has
    // is noticed.
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool) override {}
    int changes = 0;
};

TEST_F (CabinetSelectionMachine, SameFileTwiceTellsTheStateListenersOnce)
{
    MarvokAudioProcessor p;
    PropertyChangeCounter listener;
    p.apvts.state.addListener (&listener);
    ASSERT_TRUE (p.loadCustomImpulseResponse (userFile));
    ASSERT_TRUE (p.loadCustomImpulseResponse (userFile));
    // A ValueTree notifies when a property's value differs, and the second load brings the same
    // path.
    EXPECT_EQ (listener.changes, 1);
    // One request from construction and one from each load, even though the path did not change.
    EXPECT_EQ (p.impulseResponseRequestCount, 3);
    p.apvts.state.removeListener (&listener);
}

TEST_F (CabinetSelectionMachine, SelectSetsCabinetThroughTheHostEvenWhenUnchanged)
{
    MarvokAudioProcessor p;
    setCabinet (p, 2.0f);
    ASSERT_TRUE (p.loadCustomImpulseResponse (userFile));
    auto* cabinet = &p.parameters[marvok::params::id::cabinet];
    CabinetChangeCounter listener;
    // Added after the set-up calls, so that the count covers the select alone.
    cabinet->addListener (&listener);

    p.selectBuiltInCabinet (2);
    EXPECT_EQ (listener.changes, 1);
    EXPECT_EQ (p.getParameterValue (marvok::params::id::cabinet), 2.0f);

    p.selectBuiltInCabinet (7);
    EXPECT_EQ (p.getParameterValue (marvok::params::id::cabinet), 3.0f);
    cabinet->removeListener (&listener);
}

//==============================================================================
TEST (CabinetAudioThread, RequestsAllocateNothing)
{
    ScratchDirectory scratch;
    MarvokAudioProcessor p;
    // Loading stays outside the counted scopes, as only the block switch has to do without
    // allocations.
    ASSERT_TRUE (p.loadCustomImpulseResponse (writeWav (scratch / "cab.wav", 2048)));

    {
        ScopedAllocationCounter counter;
        p.switchCabinetForBlock(); // hands the user file over
        EXPECT_EQ (counter.allocations(), 0);
    }
    // Shows that the counted call did take the file. Otherwise zero allocations could simply mean
    // that nothing happened.
    ASSERT_FALSE (p.pendingUserImpulseResponse.due);

    setCabinet (p, 3.0f);
    {
        ScopedAllocationCounter counter;
        p.switchCabinetForBlock(); // drops it and requests built-in cabinet 3
        EXPECT_EQ (counter.allocations(), 0);
    }
    EXPECT_EQ (p.lastImpulseResponseRequest, 3);
}

TEST (CabinetAudioThread, GuardHeldElsewhereLeavesTheCabinetDue)
{
    MarvokAudioProcessor p;
    setCabinet (p, 3.0f);

    // Holds the guard as a request on another thread would. test_and_set returns the previous
    // value, so false means the guard was free.
    ASSERT_FALSE (p.impulseResponseRequestGuard.test_and_set());
    p.switchCabinetForBlock();
    // The switch gives up instead of waiting: it counts one deferral and leaves the recorded
    // cabinet and the request count as they were.
    EXPECT_EQ (p.deferredCabinetSwitches, 1);
    EXPECT_EQ (p.loadedCabinetIndex, 1);
    EXPECT_EQ (p.impulseResponseRequestCount, 1);
    p.impulseResponseRequestGuard.clear();

    // Cabinet is still 3 while 1 is on record, so the switch is found due again without a new
    // event.
    p.switchCabinetForBlock();
    EXPECT_EQ (p.loadedCabinetIndex, 3);
    EXPECT_EQ (p.impulseResponseRequestCount, 2);
}

//==============================================================================
// Processes blocks through the convolution alone until the engine holding irSize samples is
// installed and its cross-fade is over. The loader builds it on its own thread.
bool waitForResponse (juce::dsp::Convolution& convolution, int irSize)
{
    juce::AudioBuffer<float> block (1, 64);
    // Processing is what brings a finished engine in, so sleeping alone would not do. With 4000
    // tries of at least 1 ms each, this gives up after four seconds or more.
    for (int attempt = 0; attempt < 4000 && convolution.getCurrentIRSize() != irSize; ++attempt)
    {
        block.clear();
        juce::dsp::AudioBlock<float> audio (block);
        convolution.process (juce::dsp::ProcessContextReplacing<float> (audio));
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    // 100 blocks of 64 samples last about 133 ms at 48 kHz, well beyond the cross-fade.
    for (int i = 0; i < 100; ++i) // the cross-fade lasts 50 ms
    {
        block.clear();
        juce::dsp::AudioBlock<float> audio (block);
        convolution.process (juce::dsp::ProcessContextReplacing<float> (audio));
    }
    return convolution.getCurrentIRSize() == irSize;
}

TEST (CabinetAudioThread, UserFilePlaysItsFirstChannel)
{
    ScratchDirectory scratch;
    juce::AudioBuffer<float> response (2, 200);
    response.clear();
    response.setSample (0, 0, 1.0f);
    response.setSample (0, 10, 0.5f);
    response.setSample (0, 30, -0.25f);
    response.setSample (1, 0, 1.0f);
    // Sample 20 is silent in the first channel, so another choice of channel shows there: the
    // second alone would give -0.9 of the first sample, an even mix -0.45.
    response.setSample (1, 20, -0.9f);
    const auto file = scratch / "stereo.wav";
    writeWav (file, response);

    MarvokAudioProcessor p;
    p.getCabinetConvolution().prepare ({ 48000.0, 64, 1 });
    ASSERT_TRUE (p.loadCustomImpulseResponse (file));
    p.switchCabinetForBlock();
    // The last non-zero sample of the first channel is number 30, which leaves 31 of the 200.
    ASSERT_TRUE (waitForResponse (p.getCabinetConvolution(), 31)) << "trailing silence trimmed";

    juce::AudioBuffer<float> block (1, 64);
    block.clear();
    // A unit impulse makes the output the response itself, and its 31 samples fit in this one
    // block.
    block.setSample (0, 0, 1.0f);
    juce::dsp::AudioBlock<float> audio (block);
    p.getCabinetConvolution().process (juce::dsp::ProcessContextReplacing<float> (audio));

    // The checks use ratios to the first sample, so a gain applied to the whole response does not
    // matter.
    const float first = block.getSample (0, 0);
    ASSERT_GT (first, 0.0f);
    EXPECT_NEAR (block.getSample (0, 10) / first, 0.5f, 1.0e-3f);
    EXPECT_NEAR (block.getSample (0, 30) / first, -0.25f, 1.0e-3f);
    EXPECT_NEAR (block.getSample (0, 20) / first, 0.0f, 1.0e-3f) << "the second channel is not used";
}
} // namespace
