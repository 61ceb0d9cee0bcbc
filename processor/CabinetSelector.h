#pragma once

#include "processor/ImpulseResponseSink.h"
#include "processor/Parameters.h"

#include <atomic>

namespace marvok
{
// Which impulse response the cabinet plays, and every change of it: a built-in cabinet named by
// "cabinet", or a user's WAV file. The menu, the file chooser, the programs and the state restore
// change it from their threads; the audio thread's per-block switch carries out what they leave
// due. Requests go to an ImpulseResponseSink, from one thread at a time.
//
// Who talks to the sink. JUCE's convolution feeds its loader thread through a queue that takes
// commands from one thread at a time, and its own processing on the audio thread pushes to that
// queue too. So once blocks run, the audio thread is the only thread that makes requests: other
// threads decode a user file and leave it waiting here, and the next block's switch hands it over.
// The constructor's request comes before any block, preparation's never beside one.
//
// The request guard covers the waiting file and makes each change of the fields one step as the
// audio thread sees it. Other threads wait for it (briefly: the switch holds it for a few atomic
// reads and at most two requests); the audio thread only tries it and, when it is taken, leaves
// everything for the next block.
class CabinetSelector
{
public:
    // The state-tree property that holds the user file's full path while one was chosen.
    static constexpr const char* pathProperty = "customImpulseResponsePath";

    CabinetSelector (ImpulseResponseSink& sink, const Parameters& parameters,
                     juce::AudioProcessorValueTreeState& store) noexcept;

    // The processor constructor's last step: built-in cabinet 1, the default of "cabinet".
    void requestDefaultCabinet() noexcept;

    // The menu's cabinet items: any user file goes and "cabinet" is set to the index (clamped to
    // 0..3) through the host-notifying path; the next block requests that cabinet.
    void selectBuiltInCabinet (int cabinetIndex);

    // Makes a user's WAV file the cabinet in use from the next block on and records its path.
    // False, with nothing changed, for a file that cannot make a cabinet (see UserImpulseResponse.h).
    bool loadCustomImpulseResponse (const juce::File& file);

    // A program, or a restore without a loadable file: any user file goes, its path with it, and
    // the next block requests the built-in cabinet "cabinet" names, even if it was playing.
    void dropUserFile();

    // The audio thread's switch, once per processed block: drops a user file once "cabinet" moved
    // away from its value at loading, hands over a waiting file, and requests the built-in cabinet
    // when due. Returns false when another thread held the guard: everything then waits a block.
    bool switchForBlock() noexcept;

    // The same switch made by preparation just before the convolution is prepared, so that the
    // cabinet already due plays from the first block (the convolution builds what is queued then).
    void switchBeforePreparation() noexcept;

    // The selection as tests compare it. A waiting file is one accepted and not yet handed over.
    struct View
    {
        bool customIrActive;
        int loadedCabinetIndex;
        int customIrCabinetIndex;
        bool userFileWaiting;
        int userFileFrames;
    };
    View view() const noexcept;

private:
    class WaitingGuard;
    struct WaitingFile
    {
        juce::AudioBuffer<float> samples;
        double sampleRate = 0.0;
        bool due = false;
    };

    int cabinetValue() const noexcept;
    void switchHoldingGuard() noexcept;
    void handOverWaitingFile() noexcept;

    ImpulseResponseSink& sink;
    const Parameters& parameters;
    juce::AudioProcessorValueTreeState& store;

    // -1 means no built-in cabinet counts as requested, so the next block requests the one
    // "cabinet" names.
    std::atomic<int> loadedCabinetIndex { 1 };
    // "cabinet" (rounded, not clamped) when the user file was accepted.
    std::atomic<int> customIrCabinetIndex { 1 };
    std::atomic<bool> customIrActive { false };

    mutable std::atomic_flag requestGuard = ATOMIC_FLAG_INIT;
    WaitingFile waitingFile; // only touched while holding requestGuard
};
} // namespace marvok
