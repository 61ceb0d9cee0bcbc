/*
 * Checks that processBlock allocates no heap memory and does not wait for the parameter store's
 * state lock. One test walks the settings and a range of block sizes on a single thread; the
 * concurrency tests process blocks while another thread holds the lock or keeps restoring state.
 * The allocation counter watches the thread it is created on, so it has to be built on the thread
 * that calls processBlock.
 */
#include "processor/ParameterTable.h"
#include "support/AllocationCounter.h"
#include "unit/ChainTestRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using namespace marvok::test;

namespace
{
// Every factory program, every float at both ends, and each switch and choice value on its own.
std::vector<Setting> settingsToVisit()
{
    std::vector<Setting> settings;
    for (const auto& preset : getFactoryPresetTable())
        settings.push_back (presetSetting (preset));

    // Each of these becomes one setting that moves all the floats together, so the extremes are
    // also met in combination.
    Setting lowest, highest;
    for (const auto& f : marvok::params::floats)
        lowest.push_back ({ f.id.text, f.start }), highest.push_back ({ f.id.text, f.end });
    settings.push_back (lowest);
    settings.push_back (highest);

    for (const auto& s : marvok::params::switches)
        for (const float value : { 0.0f, 1.0f })
            settings.push_back ({ { s.id.text, value } });
    for (const auto& c : marvok::params::choices)
        for (int index = 0; index < c.numChoices; ++index)
            settings.push_back ({ { c.id.text, (float) index } });
    settings.push_back ({ { "powerEnabled", 1.0f } });
    return settings;
}

long allocationsWhileProcessing (ChainRig& rig, juce::AudioBuffer<float>& buffer)
{
    // Built before the counter, as is the caller's buffer, so that just processBlock is measured.
    juce::MidiBuffer midi;
    ScopedAllocationCounter counter;
    rig->processBlock (buffer, midi);
    return counter.allocations();
}

TEST (RealTime, CounterSeesAllocationsOnItsOwnThreadOnly)
{
    ScopedAllocationCounter counter;
    auto* p = new int (3);
    delete p;
    std::thread ([] { std::make_unique<int[]> (100); }).join();
    // The new int is one allocation and the thread object may add a second. With both present,
    // counting the worker's array as well would make 3 and break the upper bound.
    EXPECT_GE (counter.allocations(), 1);
    EXPECT_LE (counter.allocations(), 2); // the thread object itself may allocate here
}

TEST (RealTime, ProcessBlockAllocatesNothingForAnySettingOrBlockSize)
{
    const int maximumBlock = 512;
    for (const int channels : { 1, 2 })
    {
        ChainRig rig (channels);
        rig.prepare (48000.0, maximumBlock);
        const auto signal = noise (1500, 0.7f);

        for (const auto& setting : settingsToVisit())
        {
            rig.apply (setting);
            // 511 and 512 sit at the prepared maximum, and 1500 goes far beyond it: a host may
            // send a larger block than announced, and that must not allocate either.
            for (const int size : { 1, 17, 64, maximumBlock - 1, maximumBlock, 1500 })
            {
                auto buffer = toBuffer (Signal (signal.begin(), signal.begin() + size), channels);
                EXPECT_EQ (allocationsWhileProcessing (rig, buffer), 0)
                    << channels << " channels, block " << size << ", first setting " << setting.front().first;
            }
        }
    }
}

// Holds the parameter store's state lock from inside replaceState until released.
struct StateLockHolder : juce::ValueTree::Listener
{
    void valueTreeRedirected (juce::ValueTree&) override
    {
        // Signals first, so the test knows the lock is taken, then blocks. The ten second limit
        // lets the state thread end even if no release comes.
        locked.signal();
        release.wait (10000);
    }

    juce::WaitableEvent locked, release;
};

TEST (RealTimeConcurrency, ProcessBlockFinishesWhileTheStateLockIsHeld)
{
    ChainRig rig;
    rig.prepare (48000.0, 256);
    // Copied before the lock is held, because copyState takes the same lock.
    const auto replacement = rig->apvts.copyState();

    StateLockHolder holder;
    rig->apvts.state.addListener (&holder);
    std::thread stateThread ([&] { rig->apvts.replaceState (replacement); });
    ASSERT_TRUE (holder.locked.wait (5000));

    // A future gives a wait with a time limit, so a blocked processBlock becomes a failed
    // expectation instead of a hang, and it also carries the allocation count back.
    auto audio = std::async (std::launch::async,
                             [&]
                             {
                                 auto buffer = toBuffer (noise (256, 0.5f), 2);
                                 long allocations = 0;
                                 for (int block = 0; block < 50; ++block)
                                     allocations += allocationsWhileProcessing (rig, buffer);
                                 return allocations;
                             });
    const bool finished = audio.wait_for (std::chrono::seconds (10)) == std::future_status::ready;
    // The state thread is stuck in the holder's callback until this signal, so it must come before
    // the join. The listener is removed after the join, when no callback can be running.
    holder.release.signal();
    stateThread.join();
    rig->apvts.state.removeListener (&holder);

    EXPECT_TRUE (finished) << "processBlock waited for the state lock";
    EXPECT_EQ (audio.get(), 0);
}

TEST (RealTimeConcurrency, ProcessBlockRunsFreelyWhileStateIsRestored)
{
    ChainRig rig;
    rig.prepare (48000.0, 128);
    juce::MemoryBlock blob;
    rig->getStateInformation (blob);

    std::atomic<bool> stop { false };
    std::thread restorer (
        [&]
        {
            while (!stop)
                rig->setStateInformation (blob.getData(), (int) blob.getSize());
        });

    auto buffer = toBuffer (noise (128, 0.5f), 2);
    long allocations = 0;
    // Processing is in place, so each block's output becomes the next block's input.
    for (int block = 0; block < 400; ++block)
        allocations += allocationsWhileProcessing (rig, buffer);
    stop = true;
    restorer.join();

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (countNonFinite (buffer), 0);
}
} // namespace
