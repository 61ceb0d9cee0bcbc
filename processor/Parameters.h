#pragma once

#include "dsp/ChainParameters.h"
#include "processor/ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace marvok
{
// The parameter store's 23 parameters, found once by ID when the processor is built. Afterwards
// nobody looks a parameter up by its text: the ID's kind gives the parameter's class and its
// position finds it, so reading a value on the audio thread is one atomic load.
class Parameters
{
public:
    explicit Parameters (juce::AudioProcessorValueTreeState& store);

    juce::AudioParameterFloat& operator[] (params::FloatId id) const noexcept;
    juce::AudioParameterBool& operator[] (params::SwitchId id) const noexcept;
    juce::AudioParameterChoice& operator[] (params::ChoiceId id) const noexcept;
    juce::RangedAudioParameter& operator[] (params::ParameterId id) const noexcept;

    // The store's plain value, as the chain and the menu read it: any thread, no lock.
    float plain (params::ParameterId id) const noexcept
    {
        return plainValues[(size_t) id.index]->load (std::memory_order_relaxed);
    }

    // The program's own write of a parameter: snapped to its range, normalised and passed to
    // setValueNotifyingHost, with no gesture around it since no user is dragging a control.
    void setPlain (params::ParameterId id, float plainValue) const;

private:
    std::array<juce::RangedAudioParameter*, params::numParameters> all {};
    std::array<const std::atomic<float>*, params::numParameters> plainValues {};
};

// The plain values the chain reads in one block, taken at once: one atomic load each, no lock.
dsp::ChainParameters readChainParameters (const Parameters& parameters) noexcept;
} // namespace marvok
