#pragma once

#include "processor/PluginProcessor.h"
#include "support/AudioTestSignals.h"

#include <array>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

// A processor under test with helpers to set plain parameter values and render signals.
namespace marvok::test
{
// A processor that takes any bus layout, to reach channel counts the layout rule refuses.
struct AnyLayoutProcessor : MarvokAudioProcessor
{
    bool isBusesLayoutSupported (const BusesLayout&) const override { return true; }
};

inline juce::AudioProcessor::BusesLayout makeLayout (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return layout;
}

// Appends the floats of a state record made only of floats, in declaration order.
template <typename State>
void appendFloats (std::vector<float>& all, const State& state)
{
    static_assert (std::is_trivially_copyable_v<State> && sizeof (State) % sizeof (float) == 0);
    const auto* bytes = reinterpret_cast<const unsigned char*> (&state);
    for (size_t offset = 0; offset < sizeof (State); offset += sizeof (float))
    {
        float value;
        std::memcpy (&value, bytes + offset, sizeof value);
        all.push_back (value);
    }
}

// Every per-channel state of the chain, stage by stage, channel by channel.
inline std::vector<float> channelStates (const marvok::dsp::AmpChain& chain)
{
    std::vector<float> all;
    for (size_t ch = 0; ch < 2; ++ch)
        appendFloats (all, chain.getNoiseGate().getChannelState (ch));
    for (size_t ch = 0; ch < 2; ++ch)
        appendFloats (all, chain.getPreamp().getChannelState (ch));
    for (size_t ch = 0; ch < 2; ++ch)
        appendFloats (all, chain.getOutput().getChannelState (ch));
    return all;
}

inline std::vector<float> channelStates (const MarvokAudioProcessor& p) { return channelStates (p.getChain()); }

// The eight gain smoothers, by the parameter each one follows.
struct GainSmoothers
{
    const juce::SmoothedValue<float>&input, &drive, &bass, &mid, &treble, &presence, &depth, &master;

    std::array<const juce::SmoothedValue<float>*, 8> all() const
    {
        return { &input, &drive, &bass, &mid, &treble, &presence, &depth, &master };
    }
};

inline GainSmoothers gainSmoothers (const marvok::dsp::AmpChain& chain)
{
    const auto& pre = chain.getPreamp().getSmoothers();
    const auto& out = chain.getOutput().getSmoothers();
    return { pre.inputGain,  pre.driveGain,    out.bassGain,  pre.midGain,
             pre.trebleGain, pre.presenceGain, pre.depthGain, out.masterGain };
}

inline GainSmoothers gainSmoothers (const MarvokAudioProcessor& p) { return gainSmoothers (p.getChain()); }

// Plain parameter values, applied in order.
using Setting = std::vector<std::pair<const char*, float>>;

// A factory program as parameter values, with the power switched on as a program does.
inline Setting presetSetting (const FactoryPreset& p)
{
    Setting setting;
    for (const auto& write : programWrites (p))
        setting.emplace_back (write.parameter.text, write.value);
    return setting;
}

class ChainRig
{
public:
    explicit ChainRig (int numChannels = 2)
    {
        if (numChannels == 1)
            processor->setBusesLayout (makeLayout (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono()));
    }

    // A processor on a layout the layout rule would refuse.
    explicit ChainRig (const juce::AudioProcessor::BusesLayout& layout) :
        processor (std::make_unique<AnyLayoutProcessor>())
    {
        processor->setBusesLayout (layout);
    }

    MarvokAudioProcessor& operator*() { return *processor; }
    MarvokAudioProcessor* operator->() { return processor.get(); }

    // Sets a parameter by its plain value (dB, Hz, a choice index, 0 or 1 for a switch).
    ChainRig& set (const char* id, float plainValue)
    {
        auto* parameter = processor->apvts.getParameter (id);
        if (parameter == nullptr)
            throw std::invalid_argument (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
        return *this;
    }

    ChainRig& apply (const Setting& setting)
    {
        for (const auto& [id, value] : setting)
            set (id, value);
        return *this;
    }

    ChainRig& prepare (double sampleRate, int blockSize)
    {
        processor->prepareToPlay (sampleRate, blockSize);
        return *this;
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    }

    // Processes the buffer in place in consecutive blocks of blockSize samples.
    void render (juce::AudioBuffer<float>& buffer, int blockSize)
    {
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            const int length = juce::jmin (blockSize, buffer.getNumSamples() - start);
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
            process (block);
        }
    }

    // Renders the signal on every channel and returns channel 0 of the result.
    Signal render (const Signal& input, int blockSize)
    {
        auto buffer = toBuffer (input, processor->getTotalNumInputChannels());
        render (buffer, blockSize);
        return channel (buffer, 0);
    }

private:
    std::unique_ptr<MarvokAudioProcessor> processor = std::make_unique<MarvokAudioProcessor>();
};
} // namespace marvok::test
