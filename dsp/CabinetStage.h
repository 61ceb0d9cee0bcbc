#pragma once

#include <juce_dsp/juce_dsp.h>

// The cabinet: the convolution with the chosen impulse response, and the copy of its input that
// replaces the convolved signal while the cabinet is bypassed. The convolution runs in every block,
// bypassed or not, so that leaving the bypass resumes with a convolution that heard everything.
namespace marvok::dsp
{
class CabinetStage
{
public:
    // Keeps the impulse response in force; a request already queued is built into the new engine.
    void prepare (const juce::dsp::ProcessSpec& spec);

    void process (juce::dsp::AudioBlock<float> block, bool bypassed) noexcept;

    // Where impulse-response requests go. Its command queue takes them from one thread at a time.
    juce::dsp::Convolution& getConvolution() noexcept { return cabinetConvolution; }
    const juce::dsp::Convolution& getConvolution() const noexcept { return cabinetConvolution; }
    const juce::AudioBuffer<float>& getPreCabinetBuffer() const noexcept { return preCabinetBuffer; }

private:
    juce::dsp::Convolution cabinetConvolution;
    juce::AudioBuffer<float> preCabinetBuffer;
};
} // namespace marvok::dsp
