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
    const auto n = (int) block.getNumSamples();
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
        preCabinetBuffer.copyFrom ((int) ch, 0, block.getChannelPointer (ch), n);

    cabinetConvolution.process (juce::dsp::ProcessContextReplacing<float> (block));

    if (bypassed)
        for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
            juce::FloatVectorOperations::copy (block.getChannelPointer (ch), preCabinetBuffer.getReadPointer ((int) ch),
                                               n);
}
} // namespace marvok::dsp
