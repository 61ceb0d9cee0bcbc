#include "processor/ImpulseResponseSink.h"
#include "processor/ResourceTable.h"

#include <BinaryData.h>

#include <utility>

namespace marvok
{
using Convolution = juce::dsp::Convolution;

// Runs on the audio thread: the memory form of the request captures the resource's address and
// size in the convolution's fixed-size command, so it neither copies nor allocates. A name with no
// data requests nothing; all four are embedded.
void ConvolutionSink::loadBuiltInCabinet (int cabinetIndex) noexcept
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resources::cabinetResourceName (cabinetIndex), size);

    if (data == nullptr || size <= 0)
        return;

    convolution.loadImpulseResponse (data, (size_t) size, Convolution::Stereo::no, Convolution::Trim::yes, 0,
                                     Convolution::Normalise::yes);
}

// Moves the decoded samples into the convolution's command: no copy, no allocation.
void ConvolutionSink::requestUserImpulseResponse (juce::AudioBuffer<float>&& samples, double sampleRate) noexcept
{
    convolution.loadImpulseResponse (std::move (samples), sampleRate, Convolution::Stereo::no, Convolution::Trim::yes,
                                     Convolution::Normalise::yes);
}
} // namespace marvok
