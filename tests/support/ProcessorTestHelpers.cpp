/*
 * Drives a processor through its state and parameter calls and builds raw state blocks for restore
 * to feed back in. The value helpers work in plain units, and setPlain converts to the 0 to 1
 * range that the notifying setter takes.
 */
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

juce::MemoryBlock stateContainer (const std::string& text, juce::int64 storedLength, bool terminator)
{
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    // Only the low 32 bits are stored, so -1 and 4294967295 write the same four bytes and
    // 4294967296 writes zero.
    out.writeInt ((int) (juce::uint32) storedLength);
    out.write (text.data(), text.size());
    if (terminator)
        out.writeByte (0);
    return out.getMemoryBlock();
}

// The honest form: the length counts the text alone, not the zero byte that follows it.
juce::MemoryBlock stateContainer (const std::string& text) { return stateContainer (text, (juce::int64) text.size()); }

std::vector<float> allPlainValues (const MarvokAudioProcessor& processor)
{
    std::vector<float> values;
    for (const auto id : params::allIds)
        values.push_back (processor.getParameterValue (id));
    return values;
}
} // namespace marvok::test
