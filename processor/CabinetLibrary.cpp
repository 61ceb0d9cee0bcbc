#include "processor/PluginProcessor.h"
#include "processor/ResourceTable.h"
#include "processor/UserImpulseResponse.h"

#include <BinaryData.h>

#include <cmath>
#include <thread>
#include <utility>

// Who talks to the convolution. JUCE's convolution feeds its loader thread through a queue that
// takes commands from one thread at a time, and its own processing on the audio thread pushes
// to that queue too (pending requests, retired engines). So once blocks run, the audio thread
// is the only thread that makes requests: other threads decode a user file and leave it in
// pendingUserImpulseResponse, and the next block's switch hands it over. The constructor's
// request comes before any block. A user file counts as requested when it is accepted; its
// samples reach the convolution with the next block.
//
// impulseResponseRequestGuard guards the pending file and makes a user-file request and its
// field updates one step as the audio thread sees them. Other threads wait for it (briefly: the
// switch holds it for a few atomic reads and at most two requests); the audio thread only tries
// it and, when it is taken, leaves everything for the next block.
namespace
{
using Convolution = juce::dsp::Convolution;

int roundedCabinetValue (float value) noexcept
{
    return (int) std::lround (value);
}

class WaitingRequestGuard
{
public:
    explicit WaitingRequestGuard (std::atomic_flag& flagToHold) noexcept : flag (flagToHold)
    {
        while (flag.test_and_set (std::memory_order_acquire))
            std::this_thread::yield();
    }

    ~WaitingRequestGuard() { flag.clear (std::memory_order_release); }

    WaitingRequestGuard (const WaitingRequestGuard&) = delete;
    WaitingRequestGuard& operator= (const WaitingRequestGuard&) = delete;

private:
    std::atomic_flag& flag;
};
} // namespace

const char* MarvokAudioProcessor::getCabinetResourceName (int cabinetIndex) noexcept
{
    return marvok::resources::cabinetResourceNames[(size_t) juce::jlimit (0, 3, cabinetIndex)];
}

// Runs on the audio thread: the memory form of the request captures the resource's address and
// size in the convolution's fixed-size command, so it neither copies nor allocates.
void MarvokAudioProcessor::loadBuiltInCabinet (int cabinetIndex)
{
    const int index = juce::jlimit (0, 3, cabinetIndex);
    int size = 0;
    const auto* data = BinaryData::getNamedResource (getCabinetResourceName (index), size);

    if (data == nullptr || size <= 0)
        return;

    getCabinetConvolution().loadImpulseResponse (data, (size_t) size, Convolution::Stereo::no, Convolution::Trim::yes,
                                            0, Convolution::Normalise::yes);
    lastImpulseResponseRequest = index;
    ++impulseResponseRequestCount;
}

void MarvokAudioProcessor::selectBuiltInCabinet (int cabinetIndex)
{
    const int index = juce::jlimit (0, 3, cabinetIndex);
    PendingImpulseResponse dropped;
    {
        WaitingRequestGuard guard (impulseResponseRequestGuard);
        customIrActive = false;
        loadedCabinetIndex = -1;
        std::swap (dropped, pendingUserImpulseResponse);
    }
    apvts.state.removeProperty (customImpulseResponsePathProperty, nullptr);

    parameters.setPlain (marvok::params::id::cabinet, (float) index);
}

bool MarvokAudioProcessor::loadCustomImpulseResponse (const juce::File& file)
{
    PendingImpulseResponse request;

    if (! marvok::userir::readUserImpulseResponse (file, request.samples, request.sampleRate))
        return false;

    request.due = true;
    {
        WaitingRequestGuard guard (impulseResponseRequestGuard);
        // The request this one replaces, if no block took it yet, is freed here, not on the
        // audio thread.
        std::swap (request, pendingUserImpulseResponse);
        customIrCabinetIndex = roundedCabinetValue (getParameterValue (marvok::params::id::cabinet));
        customIrActive = true;
        loadedCabinetIndex = -1;
        lastImpulseResponseRequest = userImpulseResponseRequest;
        ++impulseResponseRequestCount;
    }
    apvts.state.setProperty (customImpulseResponsePathProperty, file.getFullPathName(), nullptr);
    return true;
}

// Moves the decoded samples into the convolution's command: no copy, no allocation. The samples
// of a file dropped before any block took it stay put; the next request or selection frees them.
void MarvokAudioProcessor::requestPendingUserImpulseResponse() noexcept
{
    auto& pending = pendingUserImpulseResponse;

    if (! pending.due)
        return;

    pending.due = false;

    if (! customIrActive)
        return;

    getCabinetConvolution().loadImpulseResponse (std::move (pending.samples), pending.sampleRate, Convolution::Stereo::no,
                                            Convolution::Trim::yes, Convolution::Normalise::yes);
}

namespace
{
// The per-block switch, called with impulseResponseRequestGuard held.
void switchCabinet (MarvokAudioProcessor& p) noexcept
{
    const int cabinet = juce::jlimit (0, 3, roundedCabinetValue (p.getParameterValue (marvok::params::id::cabinet)));

    if (p.customIrActive && cabinet != p.customIrCabinetIndex)
    {
        p.customIrActive = false;
        p.loadedCabinetIndex = -1;
    }

    p.requestPendingUserImpulseResponse();

    if (! p.customIrActive && cabinet != p.loadedCabinetIndex)
    {
        p.loadBuiltInCabinet (cabinet);
        p.loadedCabinetIndex = cabinet;
    }
}
} // namespace

void MarvokAudioProcessor::switchCabinetForBlock() noexcept
{
    if (impulseResponseRequestGuard.test_and_set (std::memory_order_acquire))
    {
        ++deferredCabinetSwitches;
        return;
    }

    switchCabinet (*this);
    impulseResponseRequestGuard.clear (std::memory_order_release);
}

// JUCE's convolution builds the responses still queued synchronously in its prepare and then
// plays the last of them from the first sample, with no cross-fade. A request left for the
// first block would instead be built on the loader thread and cross-faded in whenever that
// thread finishes, so two renders of the same settings would differ. Preparation never runs
// beside a block, so making the first block's switch here keeps the one-thread rule.
void MarvokAudioProcessor::handDueCabinetToConvolution()
{
    WaitingRequestGuard guard (impulseResponseRequestGuard);
    switchCabinet (*this);
}
