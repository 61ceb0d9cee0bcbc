/*
 * Runs the cabinet selector against a sink that records requests, so the tests see exactly what is
 * asked of the convolution and in which order. Loading, selecting and dropping only change what is
 * due; the request itself is made in switchForBlock, which the tests call in place of an audio
 * block. A table of event sequences covers the transitions, with the selector's view, the stored
 * path and the sink's list compared after every step. The power switch, allocations and sound are
 * tested on a whole processor instead.
 */
#include "CabinetTestFiles.h"
#include "ChainTestRig.h"
#include "RecordingSink.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace marvok::test;

namespace
{
// Marks a user file in the sink's list of requests, where built-in cabinets appear as their index.
constexpr int U = RecordingSink::userFile;

TEST (CabinetNames, IndexIsClampedToTheFourResources)
{
    // Indices outside 0 to 3 take the nearest end, as the rows for -5 and 9 show. The names skip
    // from Cab3 to Cab6, so they cannot be derived from the index.
    const std::pair<int, const char*> cases[] {
        { -5, "Cab1_Vintage_Dark_48k_24bit_wav" }, { 0, "Cab1_Vintage_Dark_48k_24bit_wav" },
        { 1, "Cab2_Modern_Mid_48k_24bit_wav" },    { 2, "Cab3_Bright_Edge_48k_24bit_wav" },
        { 3, "Cab6_Twin_Sparkle_48k_24bit_wav" },  { 9, "Cab6_Twin_Sparkle_48k_24bit_wav" },
    };
    for (const auto& [index, name] : cases)
        EXPECT_STREQ (MarvokAudioProcessor::getCabinetResourceName (index), name) << index;
}

//==============================================================================
// The selection state machine, driven through its events; "block" is the audio thread's switch.
enum class Event
{
    block,
    cabinet,
    acceptFile,
    rejectFile,
    select,
    // Gives up the user file without choosing a cabinet, so the next block requests whichever one
    // the parameter holds.
    drop
};

// Everything a step may change, filled by position in the table. Fields that a step leaves alone
// are written out too, so an unwanted side effect fails the comparison.
struct Expected
{
    bool active;
    // -1 makes the next block request a cabinet even if the parameter has not moved. Select and
    // drop rely on this, and it is also the value while a user file is in use.
    int loaded;
    // The cabinet value at which the last user file was accepted, initially 1. A block drops the
    // file once cabinet differs from it; the number itself stays after the file has gone.
    int customIndex;
    // Select and drop clear the stored path. A block that drops the file because cabinet moved
    // leaves it in place.
    bool hasPath;
    // While this is true the file has not been requested, so its U is still missing from the list
    // below.
    bool userFileWaiting;
    // Comparing the full list catches repeats and wrong order. Two files accepted before one block
    // add a single U, while a third accepted after that block adds a second, giving 1, U, U.
    std::vector<int> requests; // since construction, whose request is the first
};

struct Step
{
    Event event;
    // An index for cabinet and select, which may lie outside the range for select; the other
    // events ignore it.
    int value;
    Expected expected;
};

// Steps build on the state left by those before them, so inserting or removing one changes what
// the later rows must expect.
struct Case
{
    const char* name;
    std::vector<Step> steps;
};

// clang-format off
const std::vector<Case> selectionCases {
    { "a new selector requested cabinet 1; a block at 1 requests nothing",
      { { Event::block, 0, { false, 1, 1, false, false, { 1 } } } } },
    { "cabinet moved from 1 to 3: the next block requests 3 once",
      { { Event::cabinet, 3, { false, 1, 1, false, false, { 1 } } },
        { Event::block, 0,   { false, 3, 1, false, false, { 1, 3 } } },
        { Event::block, 0,   { false, 3, 1, false, false, { 1, 3 } } } } },
    { "user file loaded at 2: kept at 2, dropped at 0 in that block, not back at 2",
      { { Event::cabinet, 2,    { false, 1, 1, false, false, { 1 } } },
        { Event::block, 0,      { false, 2, 1, false, false, { 1, 2 } } },
        { Event::acceptFile, 0, { true, -1, 2, true, true, { 1, 2 } } },
        { Event::block, 0,      { true, -1, 2, true, false, { 1, 2, U } } },
        { Event::block, 0,      { true, -1, 2, true, false, { 1, 2, U } } },
        { Event::cabinet, 0,    { true, -1, 2, true, false, { 1, 2, U } } },
        { Event::block, 0,      { false, 0, 2, true, false, { 1, 2, U, 0 } } },
        { Event::cabinet, 2,    { false, 0, 2, true, false, { 1, 2, U, 0 } } },
        { Event::block, 0,      { false, 2, 2, true, false, { 1, 2, U, 0, 2 } } } } },
    { "a rejected file changes nothing, with a built-in or a user file in use",
      { { Event::rejectFile, 0, { false, 1, 1, false, false, { 1 } } },
        { Event::acceptFile, 0, { true, -1, 1, true, true, { 1 } } },
        { Event::rejectFile, 0, { true, -1, 1, true, true, { 1 } } },
        { Event::block, 0,      { true, -1, 1, true, false, { 1, U } } },
        { Event::rejectFile, 0, { true, -1, 1, true, false, { 1, U } } } } },
    { "select 2 while a user file is in use and cabinet already is 2",
      { { Event::cabinet, 2,    { false, 1, 1, false, false, { 1 } } },
        { Event::acceptFile, 0, { true, -1, 2, true, true, { 1 } } },
        { Event::block, 0,      { true, -1, 2, true, false, { 1, U } } },
        { Event::select, 2,     { false, -1, 2, false, false, { 1, U } } },
        { Event::block, 0,      { false, 2, 2, false, false, { 1, U, 2 } } } } },
    { "select clamps its index, requests nothing itself, and the next block does",
      { { Event::select, 9,  { false, -1, 1, false, false, { 1 } } },
        { Event::block, 0,   { false, 3, 1, false, false, { 1, 3 } } },
        { Event::select, -5, { false, -1, 1, false, false, { 1, 3 } } },
        { Event::block, 0,   { false, 0, 1, false, false, { 1, 3, 0 } } } } },
    { "a file selected away before any block took it is never handed over",
      { { Event::acceptFile, 0, { true, -1, 1, true, true, { 1 } } },
        { Event::select, 1,     { false, -1, 1, false, false, { 1 } } },
        { Event::block, 0,      { false, 1, 1, false, false, { 1, 1 } } } } },
    { "a file accepted twice before a block: only the second is handed over",
      { { Event::acceptFile, 0, { true, -1, 1, true, true, { 1 } } },
        { Event::acceptFile, 0, { true, -1, 1, true, true, { 1 } } },
        { Event::block, 0,      { true, -1, 1, true, false, { 1, U } } },
        { Event::acceptFile, 0, { true, -1, 1, true, true, { 1, U } } },
        { Event::block, 0,      { true, -1, 1, true, false, { 1, U, U } } } } },
    { "a drop, as programs and restores make, requests the cabinet again though it is playing",
      { { Event::acceptFile, 0, { true, -1, 1, true, true, { 1 } } },
        { Event::block, 0,      { true, -1, 1, true, false, { 1, U } } },
        { Event::drop, 0,       { false, -1, 1, false, false, { 1, U } } },
        { Event::block, 0,      { false, 1, 1, false, false, { 1, U, 1 } } },
        { Event::drop, 0,       { false, -1, 1, false, false, { 1, U, 1 } } },
        { Event::block, 0,      { false, 1, 1, false, false, { 1, U, 1, 1 } } } } },
};
// clang-format on

class CabinetSelectionMachine : public ::testing::Test
{
protected:
    void apply (SelectorRig& rig, const Step& step)
    {
        switch (step.event)
        {
            // The switch must return true even when nothing is due, as in the first case, where
            // cabinet 1 is already loaded.
            case Event::block: EXPECT_TRUE (rig.selector.switchForBlock()); break;
            case Event::cabinet: setCabinet (rig.processor, (float) step.value); break;
            // The ASSERT forms return from this function alone; the caller still compares the
            // state afterwards.
            case Event::acceptFile: ASSERT_TRUE (rig.selector.loadCustomImpulseResponse (userFile)); break;
            case Event::rejectFile: ASSERT_FALSE (rig.selector.loadCustomImpulseResponse (textFile)); break;
            case Event::select: rig.selector.selectBuiltInCabinet (step.value); break;
            case Event::drop: rig.selector.dropUserFile(); break;
        }
    }

    // Checks two sides: the state held by the selector and the parameter tree, and the requests
    // that arrived at the sink. EXPECT is used so that a mismatch on one side does not hide the
    // other.
    void expectSelection (const SelectorRig& rig, const Expected& e) const
    {
        const CabinetSelection expected {
            e.active, e.loaded, e.customIndex, e.hasPath, e.hasPath ? userFile.getFullPathName() : "", e.userFileWaiting
        };
        EXPECT_EQ (CabinetSelection::of (rig.selector, rig.processor.apvts.state), expected);
        EXPECT_EQ (rig.sink.requests, e.requests);
    }

    // Comes before the files because their initialisers use it, and members are initialised in
    // order of declaration.
    ScratchDirectory scratch;
    // The 512 frames are counted again in OnlyAFileStillInUseReachesTheConvolution, so the two
    // numbers must change together.
    juce::File userFile = writeWav (scratch / "user cab.wav", 512);
    juce::File textFile = scratch / "notes.wav";

    void SetUp() override { ASSERT_TRUE (textFile.replaceWithText ("RIFF? not really")); }
};

TEST_F (CabinetSelectionMachine, EveryEventMakesItsTransition)
{
    for (const auto& c : selectionCases)
    {
        SCOPED_TRACE (c.name);
        SelectorRig rig;
        // The first entry in every expected list comes from this call, so it has to precede the
        // first comparison.
        rig.selector.requestDefaultCabinet();
        expectSelection (rig, { false, 1, 1, false, false, { 1 } });

        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            // Failures are raised inside the two helpers, where the source line is the same for
            // all steps. The trace says which step it was, counting from 1.
            SCOPED_TRACE ("after step " + std::to_string (i + 1));
            apply (rig, c.steps[i]);
            expectSelection (rig, c.steps[i].expected);
        }
    }
}

// A file dropped before delivery must keep its samples out of the convolution; one delivered
// must have moved them there.
TEST_F (CabinetSelectionMachine, OnlyAFileStillInUseReachesTheConvolution)
{
    for (const bool moveAwayFirst : { false, true })
    {
        SelectorRig rig;
        ASSERT_TRUE (rig.selector.loadCustomImpulseResponse (userFile));
        ASSERT_EQ (rig.selector.view().userFileFrames, 512);
        // Cabinet is 1 when the file is accepted, so setting 0 makes the coming switch drop it.
        if (moveAwayFirst)
            setCabinet (rig.processor, 0.0f);
        rig.selector.switchForBlock();
        // This counts the frames still held by the selector and the next line those the sink
        // received. Together they are 512 in both runs: 0 and 512 when delivered, 512 and 0 when
        // dropped.
        EXPECT_EQ (rig.selector.view().userFileFrames, moveAwayFirst ? 512 : 0);
        EXPECT_EQ (rig.sink.lastUserFile.getNumSamples(), moveAwayFirst ? 0 : 512);
    }
}

// Blocks skip the switch while the power is off, so what was due waits for the first powered block.
TEST_F (CabinetSelectionMachine, PowerOffBlocksSwitchNothing)
{
    // A full chain is needed because the power switch is applied in block processing, not by the
    // selector.
    ChainRig rig;
    rig.prepare (48000.0, 64);
    juce::AudioBuffer<float> silence (2, 64);
    silence.clear();

    rig.set ("powerEnabled", 0.0f).set ("cabinet", 2.0f);
    rig.process (silence);
    // Cabinet 2 was asked for, but the unpowered block leaves 1 loaded.
    EXPECT_EQ (rig->cabinetSelector.view().loadedCabinetIndex, 1);
    ASSERT_TRUE (rig->cabinetSelector.loadCustomImpulseResponse (userFile));
    // The file was accepted at 2, so 3 already rules it out. It must still be waiting after this
    // block, as nothing is dropped while the power is off.
    rig.set ("cabinet", 3.0f).process (silence);
    EXPECT_TRUE (rig->cabinetSelector.view().userFileWaiting);

    // A single powered block settles both matters: it drops the file and loads cabinet 3.
    rig.set ("powerEnabled", 1.0f).process (silence);
    const auto powered = rig->cabinetSelector.view();
    EXPECT_FALSE (powered.customIrActive) << "cabinet moved away from the file's value";
    EXPECT_FALSE (powered.userFileWaiting);
    EXPECT_EQ (powered.loadedCabinetIndex, 3);
}

//==============================================================================
struct PropertyChangeCounter : juce::ValueTree::Listener
{
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property) override
    {
        // The listener also hears of other properties in the tree, which must not add to the
        // count.
        if (property.toString() == marvok::CabinetSelector::pathProperty)
            ++changes;
    }
    int changes = 0;
};

struct CabinetChangeCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool) override {}
    int changes = 0;
};

TEST_F (CabinetSelectionMachine, SameFileTwiceTellsTheStateListenersOnce)
{
    SelectorRig rig;
    PropertyChangeCounter listener;
    rig.processor.apvts.state.addListener (&listener);
    ASSERT_TRUE (rig.selector.loadCustomImpulseResponse (userFile));
    ASSERT_TRUE (rig.selector.loadCustomImpulseResponse (userFile));
    // The second load finds the same path already stored, and a ValueTree reports a property only
    // when its value differs.
    EXPECT_EQ (listener.changes, 1);
    // The listener is destroyed before the rig, so it has to be taken off the list first.
    rig.processor.apvts.state.removeListener (&listener);
}

TEST_F (CabinetSelectionMachine, SelectSetsCabinetThroughTheHostEvenWhenUnchanged)
{
    SelectorRig rig;
    setCabinet (rig.processor, 2.0f);
    ASSERT_TRUE (rig.selector.loadCustomImpulseResponse (userFile));
    auto& cabinet = rig.processor.parameters[marvok::params::id::cabinet];
    CabinetChangeCounter listener;
    cabinet.addListener (&listener);

    // Cabinet already is 2, the value the file was accepted at, so a block could not tell from the
    // parameter that the file should go. The select has to drop it itself, yet still sends the
    // parameter notification.
    rig.selector.selectBuiltInCabinet (2);
    EXPECT_EQ (listener.changes, 1);
    EXPECT_EQ (rig.processor.getParameterValue (marvok::params::id::cabinet), 2.0f);

    rig.selector.selectBuiltInCabinet (7);
    // The parameter receives the clamped index, not the 7 that was passed.
    EXPECT_EQ (rig.processor.getParameterValue (marvok::params::id::cabinet), 3.0f);
    cabinet.removeListener (&listener);
}

//==============================================================================
// On the processor's own selector, so that the requests reach JUCE's convolution.
TEST (CabinetAudioThread, RequestsAllocateNothing)
{
    ScratchDirectory scratch;
    MarvokAudioProcessor p;
    ASSERT_TRUE (p.cabinetSelector.loadCustomImpulseResponse (writeWav (scratch / "cab.wav", 2048)));

    {
        // The braces end the counting before the next set-up step, leaving only the switch and its
        // check inside.
        ScopedAllocationCounter counter;
        p.cabinetSelector.switchForBlock(); // hands the user file over
        EXPECT_EQ (counter.allocations(), 0);
    }
    // Without this, a switch that did nothing would pass the allocation check as well.
    ASSERT_FALSE (p.cabinetSelector.view().userFileWaiting);

    // Leaves the value at which the file was accepted, so the second switch takes the other path,
    // from a user file to a built-in cabinet.
    setCabinet (p, 3.0f);
    {
        ScopedAllocationCounter counter;
        p.cabinetSelector.switchForBlock(); // drops it and requests built-in cabinet 3
        EXPECT_EQ (counter.allocations(), 0);
    }
    EXPECT_EQ (p.cabinetSelector.view().loadedCabinetIndex, 3);
}

//==============================================================================
// Processes blocks through the convolution alone until the engine holding irSize samples is
// installed and its cross-fade is over. The loader builds it on its own thread.
bool waitForResponse (juce::dsp::Convolution& convolution, int irSize)
{
    juce::AudioBuffer<float> block (1, 64);
    // The new engine is taken up during process, so each try must run a block. The sleep gives the
    // loader thread time, and the limit of 4000 tries keeps a failed load from hanging the test.
    for (int attempt = 0; attempt < 4000 && convolution.getCurrentIRSize() != irSize; ++attempt)
    {
        block.clear();
        juce::dsp::AudioBlock<float> audio (block);
        convolution.process (juce::dsp::ProcessContextReplacing<float> (audio));
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    // At 48 kHz these 6400 samples last about 133 ms, so the old response has faded out before
    // anything is measured.
    for (int i = 0; i < 100; ++i) // the cross-fade lasts 50 ms
    {
        block.clear();
        juce::dsp::AudioBlock<float> audio (block);
        convolution.process (juce::dsp::ProcessContextReplacing<float> (audio));
    }
    // The first loop also ends when its tries run out, in which case this is false.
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
    // Both channels start with the same sample, so they differ only in the later ones. Sample 20
    // is set in the second channel alone and would give away any use of it.
    response.setSample (1, 0, 1.0f);
    response.setSample (1, 20, -0.9f);
    const auto file = scratch / "stereo.wav";
    writeWav (file, response);

    MarvokAudioProcessor p;
    p.getCabinetConvolution().prepare ({ 48000.0, 64, 1 });
    ASSERT_TRUE (p.cabinetSelector.loadCustomImpulseResponse (file));
    p.cabinetSelector.switchForBlock();
    // Channel 0 ends at sample 30, so a length of 31 also shows that the 169 silent samples behind
    // it were cut.
    ASSERT_TRUE (waitForResponse (p.getCabinetConvolution(), 31)) << "trailing silence trimmed";

    juce::AudioBuffer<float> block (1, 64);
    block.clear();
    // With a single 1 as input, output sample n is the response at n, up to a common gain.
    block.setSample (0, 0, 1.0f);
    juce::dsp::AudioBlock<float> audio (block);
    p.getCabinetConvolution().process (juce::dsp::ProcessContextReplacing<float> (audio));

    const float first = block.getSample (0, 0);
    // The checks below divide by this sample, so it must not be zero. Dividing also removes the
    // common gain, leaving 0.5 at 10 and -0.25 at 30 as written to the file.
    ASSERT_GT (first, 0.0f);
    EXPECT_NEAR (block.getSample (0, 10) / first, 0.5f, 1.0e-3f);
    EXPECT_NEAR (block.getSample (0, 30) / first, -0.25f, 1.0e-3f);
    EXPECT_NEAR (block.getSample (0, 20) / first, 0.0f, 1.0e-3f) << "the second channel is not used";
}
} // namespace
