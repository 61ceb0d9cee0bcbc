#include "bench/BenchAudio.h"
#include "bench/BenchNames.h"
#include "bench/Registration.h"
#include "processor/PluginProcessor.h"


#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

// The whole processBlock of a stereo instance at 48 kHz, with the parameters set the way a host
// or the program list would set them.
namespace marvok::bench
{
namespace
{
void setPlainValue (MarvokAudioProcessor& processor, params::ParameterId id, float plainValue)
{
    auto& parameter = processor.parameters[id];
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
}

const FactoryPreset& findProgram (const char* name)
{
    for (const auto& preset : getFactoryPresetTable())
        if (std::strcmp (preset.name, name) == 0)
            return preset;
    throw std::invalid_argument (name);
}

void chain (benchmark::State& state, ChainSetting setting, int factorIndex, int blockSize)
{
    MarvokAudioProcessor processor;
    if (setting.programName != nullptr)
        for (const auto& write : programWrites (findProgram (setting.programName)))
            setPlainValue (processor, write.parameter, write.value);
    setPlainValue (processor, params::id::oversampling, (float) factorIndex);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::MidiBuffer midi;
    SignalFeed feed;
    const auto processOneBlock = [&]
    {
        feed.fill (buffer, blockSize);
        processor.processBlock (buffer, midi);
    };

    // Decoding a 4096-frame response takes the loader thread milliseconds, so a second is ample
    // before concluding that the processor asked for none.
    const int responseSize = waitForImpulseResponse (processor.getCabinetConvolution(), blockSize, processOneBlock);
    if (responseSize <= 1)
    {
        state.SkipWithError ("no cabinet impulse response in use");
        return;
    }

    timeBlocks (state, processOneBlock, buffer, blockSize);
    state.SetLabel ("IR " + std::to_string (responseSize));
}
} // namespace

void registerChainBenchmarks()
{
    for (const int blockSize : blockSizes)
        for (const auto& setting : chainSettings)
            for (int k = 0; k < numFactors; ++k)
                benchmark::RegisterBenchmark (chainName (setting, k, blockSize).c_str(), chain, setting, k, blockSize);
}
} // namespace marvok::bench
