#pragma once

#include "dsp/CabinetStage.h"
#include "dsp/ChainParameters.h"
#include "dsp/NoiseGate.h"
#include "dsp/OutputStage.h"
#include "dsp/OversamplingStage.h"
#include "dsp/Preamp.h"

#include <juce_dsp/juce_dsp.h>

// The amplifier chain: the noise gate at the host rate, up-sampling, the preamp at the
// oversampled rate, down-sampling and latency alignment, the cabinet and the output section.
// Each stage owns its state; the chain owns the stages and hands each block from one to the next.
namespace marvok::dsp
{
class AmpChain
{
public:
    // Builds every stage for the given sample rate, block size and channel count (at most two
    // channels: more are prepared as two, none as one) with the smoothers at the given
    // parameters' gains, clears every state, and returns the latency in host samples, the same
    // for every oversampling choice.
    int prepare (const juce::dsp::ProcessSpec& spec, const ChainParameters& parameters);

    // Frees the oversamplers and delay lines; everything else keeps what it holds.
    void release() noexcept;

    // Until prepared, and after release, the chain must not be given blocks.
    bool isPrepared() const noexcept { return oversampling.isPrepared(); }

    // Runs the chain in place on the block's first channels (as many as prepared). A block longer
    // than the prepared size, outside the host's contract, is processed in chunks of that size.
    // Returns whether any sample reached the clip level before the soft clip.
    bool process (juce::dsp::AudioBlock<float> block, const ChainParameters& parameters) noexcept;

    // Impulse-response requests go here; see CabinetStage.
    juce::dsp::Convolution& getCabinetConvolution() noexcept { return cabinet.getConvolution(); }

    // Read-only views of the stages and their states.
    float getSampleRate() const noexcept { return currentSampleRate; }
    const NoiseGate& getNoiseGate() const noexcept { return noiseGate; }
    const OversamplingStage& getOversampling() const noexcept { return oversampling; }
    const Preamp& getPreamp() const noexcept { return preamp; }
    const CabinetStage& getCabinet() const noexcept { return cabinet; }
    const OutputStage& getOutput() const noexcept { return output; }

private:
    // Every stage in signal order, on a block of at most the prepared size.
    bool runStages (juce::dsp::AudioBlock<float> block, const ChainParameters& parameters) noexcept;

    float currentSampleRate = 44100.0f;
    juce::dsp::ProcessSpec preparedSpec {};
    NoiseGate noiseGate;
    OversamplingStage oversampling;
    Preamp preamp;
    CabinetStage cabinet;
    OutputStage output;
};
} // namespace marvok::dsp
