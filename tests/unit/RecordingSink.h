#pragma once

#include "processor/CabinetSelector.h"
#include "processor/PluginProcessor.h"

#include <atomic>
#include <functional>
#include <vector>

namespace marvok::test
{
// Stands in for the convolution behind a cabinet selector and records what reaches it: a built-in
// cabinet's index, or userFile for a user's response, the last of which it keeps. A test may hold a
// request up (whileRequesting runs inside it, on the requesting thread).
class RecordingSink : public ImpulseResponseSink
{
public:
    static constexpr int userFile = 4;

    void loadBuiltInCabinet (int cabinetIndex) noexcept override
    {
        requests.push_back (cabinetIndex);
        whileRequesting();
    }

    void requestUserImpulseResponse (juce::AudioBuffer<float>&& samples, double sampleRate) noexcept override
    {
        requests.push_back (userFile);
        lastUserFile = std::move (samples);
        lastUserFileRate = sampleRate;
        whileRequesting();
    }

    std::vector<int> requests;
    juce::AudioBuffer<float> lastUserFile;
    double lastUserFileRate = 0.0;
    std::function<void()> whileRequesting = [] {};
};

// A cabinet selector on a processor's parameters and state tree that talks to a recording sink.
// The processor's own selector stays idle.
struct SelectorRig
{
    MarvokAudioProcessor processor;
    RecordingSink sink;
    CabinetSelector selector { sink, processor.parameters, processor.apvts };
};
} // namespace marvok::test
