#include "processor/CabinetSelector.h"
#include "processor/UserImpulseResponse.h"

#include <cmath>
#include <thread>
#include <utility>

namespace marvok
{
class CabinetSelector::WaitingGuard
{
public:
    explicit WaitingGuard (std::atomic_flag& flagToHold) noexcept : flag (flagToHold)
    {
        while (flag.test_and_set (std::memory_order_acquire))
            std::this_thread::yield();
    }

    ~WaitingGuard() { flag.clear (std::memory_order_release); }

    WaitingGuard (const WaitingGuard&) = delete;
    WaitingGuard& operator= (const WaitingGuard&) = delete;

private:
    std::atomic_flag& flag;
};

CabinetSelector::CabinetSelector (ImpulseResponseSink& sinkToFeed, const Parameters& parametersToRead,
                                  juce::AudioProcessorValueTreeState& storeToEdit) noexcept :
    sink (sinkToFeed), parameters (parametersToRead), store (storeToEdit)
{
}

// Rounded halves away from zero, not clamped: a user file remembers the value as it was.
int CabinetSelector::cabinetValue() const noexcept
{
    return (int) std::lround (parameters.plain (params::id::cabinet));
}

void CabinetSelector::requestDefaultCabinet() noexcept
{
    WaitingGuard guard (requestGuard);
    loadedCabinetIndex = 1;
    sink.loadBuiltInCabinet (1);
}

void CabinetSelector::selectBuiltInCabinet (int cabinetIndex)
{
    const int index = juce::jlimit (0, 3, cabinetIndex);
    dropUserFile();
    parameters.setPlain (params::id::cabinet, (float) index);
}

bool CabinetSelector::loadCustomImpulseResponse (const juce::File& file)
{
    WaitingFile accepted;

    if (!userir::readUserImpulseResponse (file, accepted.samples, accepted.sampleRate))
        return false;

    accepted.due = true;
    {
        WaitingGuard guard (requestGuard);
        // The file this one replaces, if no block took it yet, is freed here, not on the audio thread.
        std::swap (accepted, waitingFile);
        customIrCabinetIndex = cabinetValue();
        customIrActive = true;
        loadedCabinetIndex = -1;
    }
    store.state.setProperty (pathProperty, file.getFullPathName(), nullptr);
    return true;
}

void CabinetSelector::dropUserFile()
{
    WaitingFile dropped;
    {
        WaitingGuard guard (requestGuard);
        customIrActive = false;
        loadedCabinetIndex = -1;
        std::swap (dropped, waitingFile);
    }
    store.state.removeProperty (pathProperty, nullptr);
}

// The samples of a file dropped before any block took it stay put; the next acceptance or drop
// frees them on its own thread.
void CabinetSelector::handOverWaitingFile() noexcept
{
    if (!waitingFile.due)
        return;

    waitingFile.due = false;

    if (customIrActive)
        sink.requestUserImpulseResponse (std::move (waitingFile.samples), waitingFile.sampleRate);
}

void CabinetSelector::switchHoldingGuard() noexcept
{
    const int cabinet = juce::jlimit (0, 3, cabinetValue());

    if (customIrActive && cabinet != customIrCabinetIndex)
    {
        customIrActive = false;
        loadedCabinetIndex = -1;
    }

    handOverWaitingFile();

    if (!customIrActive && cabinet != loadedCabinetIndex)
    {
        sink.loadBuiltInCabinet (cabinet);
        loadedCabinetIndex = cabinet;
    }
}

bool CabinetSelector::switchForBlock() noexcept
{
    if (requestGuard.test_and_set (std::memory_order_acquire))
        return false;

    switchHoldingGuard();
    requestGuard.clear (std::memory_order_release);
    return true;
}

// Preparation never runs beside a block, so the one-thread rule holds.
void CabinetSelector::switchBeforePreparation() noexcept
{
    WaitingGuard guard (requestGuard);
    switchHoldingGuard();
}

CabinetSelector::View CabinetSelector::view() const noexcept
{
    WaitingGuard guard (requestGuard);
    return { customIrActive, loadedCabinetIndex, customIrCabinetIndex, waitingFile.due,
             waitingFile.samples.getNumSamples() };
}
} // namespace marvok
