#include "CabinetTestFiles.h"
#include "ChainTestRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

    void start (bool moveCabinet)
    {
        thread = std::thread ([this, moveCabinet] {
            juce::AudioBuffer<float> block (2, 64);
            for (int i = 0; ! stopping; ++i)
            {
                if (moveCabinet && i % 16 == 0)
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

template <typename Condition>
bool waitUntil (Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (30);
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return true;
}

// After the threads stop, one more block must leave the selection settled.
void expectSettled (ChainRig& rig)
{
    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    rig.process (block);
    const int cabinet = (int) rig->getParameterValue (marvok::params::id::cabinet);
    EXPECT_FALSE (rig->pendingUserImpulseResponse.due);
    if (rig->customIrActive)
    {
        EXPECT_EQ (rig->loadedCabinetIndex, -1);
        EXPECT_EQ (rig->customIrCabinetIndex, cabinet);
    }
    else
    {
        EXPECT_EQ (rig->loadedCabinetIndex, cabinet);
    }
}

TEST (CabinetConcurrency, LoadsAndSelectionsWhileTheAudioThreadSwitches)
{
    ScratchDirectory scratch;
    const juce::File files[] { writeWav (scratch / "a.wav", 300), writeWav (scratch / "b.wav", 700, 44100.0, 2) };

    ChainRig rig;
    rig.prepare (48000.0, 64);
    AudioThread audio (rig);
    audio.start (true);

    int operations = 0;
    for (; operations < 300 || audio.blocks < 2000; ++operations)
    {
        ASSERT_TRUE (rig->loadCustomImpulseResponse (files[operations % 2]));
        if (operations % 3 == 0)
            rig->selectBuiltInCabinet (operations % 4);
        std::this_thread::yield();
    }
    audio.stop();

    // Every accepted file and every block that found a new built-in cabinet made one request.
    EXPECT_GE (rig->impulseResponseRequestCount, 1 + operations);
    expectSettled (rig);
}

// While another thread holds the guard, as a loader does for the moment of its request, blocks
// go on: each switch returns at once, counts itself deferred and leaves the cabinet due.
TEST (CabinetConcurrency, AudioThreadNeverWaitsForTheGuard)
{
    ChainRig rig;
    rig.prepare (48000.0, 64);
    rig.set ("cabinet", 3.0f);
    AudioThread audio (rig);

    while (rig->impulseResponseRequestGuard.test_and_set (std::memory_order_acquire))
        std::this_thread::yield();
    audio.start (false);

    const bool blocksWentOn = waitUntil ([&] { return audio.blocks >= 50; });
    const int deferred = rig->deferredCabinetSwitches;
    const int loaded = rig->loadedCabinetIndex;
    rig->impulseResponseRequestGuard.clear (std::memory_order_release);

    ASSERT_TRUE (blocksWentOn) << "the audio thread waited for the guard";
    EXPECT_GE (deferred, 50);
    EXPECT_EQ (loaded, 1) << "cabinet 3 stays due while the guard is held";

    EXPECT_TRUE (waitUntil ([&] { return rig->loadedCabinetIndex == 3; }));
    audio.stop();
    EXPECT_EQ (rig->lastImpulseResponseRequest, 3);
}
} // namespace
