#pragma once

#include "dsp/PreampValues.h"

#include <cstddef>
#include <vector>

// The preamp run stage by stage over the oversampled block rather than sample by sample: each
// filter is a tight loop over the block with both channels in the lanes of one vector (the
// filters are sequential in time, the channels are not), and each saturation is one vector pass
// over the block. Every sample is computed with the same operations in the same order as the
// sample-major formulation, so the output is the same to the bit.
namespace marvok::dsp
{
class StageMajorPreamp
{
public:
    // Sizes every array for blocks of up to maxBlockSize host samples; the only allocation.
    void prepare (size_t maxBlockSize);

    // The per-host-sample values of the next block, to be filled before process.
    PreampSampleValues* sampleValues() noexcept { return perSample.data(); }

    // Runs the preamp in place on channels[0 .. numChannels) (one or two), each of
    // hostSamples * factor oversampled samples, moving states[0 .. numChannels).
    void process (PreampChannelState* states, size_t numChannels, float* const* channels, size_t hostSamples,
                  const PreampBlockValues& values) noexcept;

private:
    std::vector<PreampSampleValues> perSample;
    std::vector<float> work;
};
} // namespace marvok::dsp
