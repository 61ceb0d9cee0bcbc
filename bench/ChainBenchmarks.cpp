#include "bench/BenchAudio.h"
#include "bench/BenchNames.h"
#include "bench/Registration.h"
#include "processor/PluginProcessor.h"

#include <BinaryData.h>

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
void setPlainValue (MarvokAudioProcessor& processor, const char* id, float plainValue)
{
    auto* parameter = processor.apvts.getParameter (id);
    if (parameter == nullptr)
        throw std::invalid_argument (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

const FactoryPreset& findProgram (const char* name)
{
    for (const auto& preset : getFactoryPresetTable())
        if (std::strcmp (preset.name, name) == 0)
            return preset;
    throw std::invalid_argument (name);
}

std::vector<std::pair<const char*, float>> programValues (const FactoryPreset& p)
{
    const auto flag = [] (bool on) { return on ? 1.0f : 0.0f; };
    return { { "input", p.input }, { "drive", p.drive }, { "bass", p.bass }, { "mid", p.mid },
             { "treble", p.treble }, { "presence", p.presence }, { "depth", p.depth }, { "master", p.master },
             { "gateThreshold", p.gateThreshold }, { "odDrive", p.odDrive }, { "odTone", p.odTone },
             { "odLevel", p.odLevel }, { "hpCut", p.hpCut }, { "lpCut", p.lpCut },
             { "gateEnabled", flag (p.gateEnabled) }, { "pedalEnabled", flag (p.pedalEnabled) },
             { "cabBypass", flag (p.cabBypass) }, { "tightMode", flag (p.tightMode) },
             { "mode", (float) p.mode }, { "oversampling", (float) p.oversampling }, { "cabinet", (float) p.cabinet },
             { "powerEnabled", 1.0f } };
}

// The chain's convolution normally receives its cabinet from the processor. Where that has not
// happened (no cabinet library yet), the benchmark loads the selected built-in response itself so
// that the convolution costs what it will cost in use.
bool loadCabinetForBenchmark (MarvokAudioProcessor& processor)
{
    const int cabinet = juce::roundToInt (processor.getParameterValue ("cabinet"));
    int size = 0;
    const char* data = BinaryData::getNamedResource (MarvokAudioProcessor::getCabinetResourceName (cabinet), size);
    if (data == nullptr)
        return false;
    processor.cabinetConvolution.loadImpulseResponse (data, (size_t) size, juce::dsp::Convolution::Stereo::no,
                                                      juce::dsp::Convolution::Trim::no, 0,
                                                      juce::dsp::Convolution::Normalise::yes);
    return true;
}

void chain (benchmark::State& state, ChainSetting setting, int factorIndex, int blockSize)
{
    MarvokAudioProcessor processor;
    if (setting.programName != nullptr)
        for (const auto& [id, value] : programValues (findProgram (setting.programName)))
            setPlainValue (processor, id, value);
    setPlainValue (processor, "oversampling", (float) factorIndex);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::MidiBuffer midi;
    SignalFeed feed;
    const auto processOneBlock = [&]
    {
        feed.fill (buffer, blockSize);
        processor.processBlock (buffer, midi);
    };

    std::string label;
    // Decoding a 4096-frame response takes the loader thread milliseconds, so a second is ample
    // before concluding that the processor asked for none.
    int responseSize = waitForImpulseResponse (processor.cabinetConvolution, blockSize, processOneBlock, 1000);
    if (responseSize <= 1 && loadCabinetForBenchmark (processor))
    {
        responseSize = waitForImpulseResponse (processor.cabinetConvolution, blockSize, processOneBlock);
        label = "cabinet loaded by the benchmark, ";
    }
    if (responseSize <= 1)
    {
        state.SkipWithError ("no cabinet impulse response in use");
        return;
    }

    for (auto _ : state)
    {
        processOneBlock();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    setAudioCounters (state, blockSize);
    state.SetLabel (label + "IR " + std::to_string (responseSize));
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
