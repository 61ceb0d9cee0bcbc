/*
 * Convolves the block in place and, when bypassed, puts the saved input back over the result.
 */
#include "dsp/CabinetStage.h"

namespace marvok::dsp
{
void CabinetStage::prepare (const juce::dsp::ProcessSpec& spec)
{
    preCabinetBuffer.setSize ((int) spec.numChannels, (int) spec.maximumBlockSize);
    cabinetConvolution.prepare (spec);
}

void CabinetStage::process (juce::dsp::AudioBlock<float> block, bool bypassed) noexcept
{
    if (!bypassed)
    {
        cabinetConvolution.process (juce::dsp::ProcessContextReplacing<float> (block));
        return;
    }

    // The view must fit the buffer sized in prepare, so a block may not exceed the prepared length
    // or channel count.
    const auto dry = juce::dsp::AudioBlock<float> (preCabinetBuffer)
                         .getSubsetChannelBlock (0, block.getNumChannels())
                         .getSubBlock (0, block.getNumSamples());
    dry.copyFrom (block);
    cabinetConvolution.process (juce::dsp::ProcessContextReplacing<float> (block));
    block.copyFrom (dry);
}
} // namespace marvok::dsp
