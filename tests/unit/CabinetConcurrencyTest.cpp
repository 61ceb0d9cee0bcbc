#include "CabinetTestFiles.h"
#include "ChainTestRig.h"
#include "RecordingSink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace marvok::test;

namespace
{
// Runs blocks through processBlock on its own thread, as a host's audio thread would, moving
// "cabinet" the way host automation does, until told to stop.
class AudioThread
{
public:
    explicit AudioThread (ChainRig& rigToRun) : rig (rigToRun) {}
    ~AudioThread() { stop(); }

    void start()
    {
        thread = std::thread (
            [this]
            {
                juce::AudioBuffer<float> block (2, 64);
                for (int i = 0; !stopping; ++i)
                {
                    if (i % 16 == 0)
                        rig.set ("cabinet", (float) ((i / 16) % 4));
                    block.clear();
                    rig.process (block);
                    ++blocks;
                }
            });
    }

    void stop()
    {
        stopping = true;
        if (thread.joinable())
            thread.join();
    }

    std::atomic<int> blocks { 0 };

private:
    ChainRig& rig;
    std::atomic<bool> stopping { false };
    std::thread thread;
};

// After the threads stop, one more block must leave the selection settled.
void expectSettled (ChainRig& rig)
{
    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    rig.process (block);
    const int cabinet = (int) rig->getParameterValue (marvok::params::id::cabinet);
    const auto selection = rig->cabinetSelector.view();
    EXPECT_FALSE (selection.userFileWaiting);
    if (selection.customIrActive)
    {
        EXPECT_EQ (selection.loadedCabinetIndex, -1);
        EXPECT_EQ (selection.customIrCabinetIndex, cabinet);
    }
    else
    {
        EXPECT_EQ (selection.loadedCabinetIndex, cabinet);
    }
}

TEST (CabinetConcurrency, LoadsAndSelectionsWhileTheAudioThreadSwitches)
{
    ScratchDirectory scratch;
    const juce::File files[] { writeWav (scratch / "a.wav", 300), writeWav (scratch / "b.wav", 700, 44100.0, 2) };

    ChainRig rig;
    rig.prepare (48000.0, 64);
    AudioThread audio (rig);
    audio.start();

    int operations = 0;
    for (; operations < 300 || audio.blocks < 2000; ++operations)
    {
        ASSERT_TRUE (rig->cabinetSelector.loadCustomImpulseResponse (files[operations % 2]));
        if (operations % 3 == 0)
            rig->cabinetSelector.selectBuiltInCabinet (operations % 4);
        std::this_thread::yield();
    }
    audio.stop();
    expectSettled (rig);
}

// Another thread holds the guard for as long as its request takes (here one the sink holds up):
// the audio thread's switch returns at once and asks for nothing; the next one does its work.
TEST (CabinetConcurrency, AudioThreadNeverWaitsForTheGuard)
{
    SelectorRig rig;
    std::atomic<bool> inside { false }, release { false };
    rig.sink.whileRequesting = [&]
    {
        inside = true;
        while (!release)
            std::this_thread::yield();
    };
    setCabinet (rig.processor, 3.0f);
    std::thread preparation ([&] { rig.selector.switchBeforePreparation(); });
    while (!inside)
        std::this_thread::yield();

    setCabinet (rig.processor, 2.0f);
    const bool switched = rig.selector.switchForBlock();
    const auto requestsWhileHeld = rig.sink.requests.size();
    release = true;
    preparation.join();
    rig.sink.whileRequesting = [] {};

    EXPECT_FALSE (switched);
    EXPECT_EQ (requestsWhileHeld, 1u) << "only the held request";
    EXPECT_TRUE (rig.selector.switchForBlock());
    EXPECT_EQ (rig.sink.requests, (std::vector<int> { 3, 2 }));
}

} // namespace
