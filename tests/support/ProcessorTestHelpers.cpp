#include "support/ProcessorTestHelpers.h"

namespace marvok::test
{
juce::MemoryBlock save (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void restore (juce::AudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

void setPlain (MarvokAudioProcessor& processor, params::ParameterId id, float plainValue)
{
    auto& parameter = processor.parameters[id];
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
}

std::vector<float> allPlainValues (const MarvokAudioProcessor& processor)
{
    std::vector<float> values;
    for (const auto id : params::allIds)
        values.push_back (processor.getParameterValue (id));
    return values;
}
} // namespace marvok::test
