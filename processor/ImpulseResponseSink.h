#pragma once

#include <juce_dsp/juce_dsp.h>

namespace marvok
{
// Where the cabinet selector's requests go: the cabinet's convolution in the product, a recorder
// in the tests. Both requests return at once; the convolution builds the response on its loader
// thread.
class ImpulseResponseSink
{
public:
    virtual ~ImpulseResponseSink() = default;

    // Built-in cabinet 0..3, clamped: the embedded response that "cabinet" choice names.
    virtual void loadBuiltInCabinet (int cabinetIndex) noexcept = 0;

    // A decoded user file, moved into the request.
    virtual void requestUserImpulseResponse (juce::AudioBuffer<float>&& samples, double sampleRate) noexcept = 0;
};

// The requests as juce::dsp::Convolution takes them, each with the same options: the first channel
// of the response for every audio channel, trimmed, the whole length, normalised.
class ConvolutionSink : public ImpulseResponseSink
{
public:
    explicit ConvolutionSink (juce::dsp::Convolution& convolutionToFeed) noexcept : convolution (convolutionToFeed) {}

    void loadBuiltInCabinet (int cabinetIndex) noexcept override;
    void requestUserImpulseResponse (juce::AudioBuffer<float>&& samples, double sampleRate) noexcept override;

private:
    juce::dsp::Convolution& convolution;
};
} // namespace marvok
