#include "bench/BenchAudio.h"
#include "bench/BenchNames.h"
#include "bench/Registration.h"
#include "processor/ImpulseResponseSink.h"
#include "processor/PluginProcessor.h"
#include "support/ReferenceChain.h"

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

// The setting's program (or the defaults) with the oversampling choice, in a processor's store.
void applySetting (MarvokAudioProcessor& processor, const ChainSetting& setting, int factorIndex)
{
    if (setting.programName != nullptr)
        for (const auto& write : programWrites (findProgram (setting.programName)))
            setPlainValue (processor, write.parameter, write.value);
    setPlainValue (processor, params::id::oversampling, (float) factorIndex);
}

void chain (benchmark::State& state, ChainSetting setting, int factorIndex, int blockSize)
{
    MarvokAudioProcessor processor;
    applySetting (processor, setting, factorIndex);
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
juce::dsp::Convolution& cabinetConvolution (dsp::AmpChain& chain) { return chain.getCabinetConvolution(); }
juce::dsp::Convolution& cabinetConvolution (test::ReferenceChain& chain) { return chain.cabinet.getConvolution(); }

// The chain's stages alone, without the processor around them, with built-in cabinet 1: the
// chain itself (AmpChain) or the same stages with the sample-major reference preamp.
template <typename Chain>
void stages (benchmark::State& state, ChainSetting setting, int factorIndex, int blockSize)
{
    MarvokAudioProcessor store;
    applySetting (store, setting, factorIndex);
    const auto parameters = readChainParameters (store.parameters);

    Chain chain;
    chain.prepare ({ sampleRate, (juce::uint32) blockSize, (juce::uint32) numChannels }, parameters);
    auto& convolution = cabinetConvolution (chain);
    ConvolutionSink (convolution).loadBuiltInCabinet (1);

    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    SignalFeed feed;
    const auto processOneBlock = [&]
    {
        const juce::ScopedNoDenormals noDenormals;
        feed.fill (buffer, blockSize);
        chain.process (juce::dsp::AudioBlock<float> (buffer), parameters);
    };
    if (waitForImpulseResponse (convolution, blockSize, processOneBlock) <= 1)
    {
        state.SkipWithError ("no cabinet impulse response in use");
        return;
    }
    timeBlocks (state, processOneBlock, buffer, blockSize);
}

} // namespace

void registerChainBenchmarks()
{
    for (const int blockSize : blockSizes)
        for (const auto& setting : chainSettings)
            for (int k = 0; k < numFactors; ++k)
            {
                benchmark::RegisterBenchmark (chainName (setting, k, blockSize).c_str(), chain, setting, k, blockSize);
                benchmark::RegisterBenchmark (stagesName (setting, k, blockSize, Preamp::stageMajor).c_str(),
                                              stages<dsp::AmpChain>, setting, k, blockSize);
                benchmark::RegisterBenchmark (stagesName (setting, k, blockSize, Preamp::reference).c_str(),
                                              stages<test::ReferenceChain>, setting, k, blockSize);
            }
}
} // namespace marvok::bench
