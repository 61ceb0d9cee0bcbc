// Writes the fuzzer's seed corpus: real saved states of the default instance, of each factory
// program, with a user file's path, and with the root tag in lower case.
// Usage: marvok_fuzz_state_corpus DIRECTORY
#include "fuzz/FuzzSupport.h"
#include "processor/PluginProcessor.h"

namespace
{
juce::MemoryBlock save (MarvokAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

using marvok::fuzz::writeSeed;

void writeStates (const juce::File& directory)
{
    MarvokAudioProcessor p;
    writeSeed (directory, "default.state", save (p));

    for (int index = 0; index < p.getNumPrograms(); ++index)
    {
        p.setCurrentProgram (index);
        writeSeed (directory, "program-" + juce::String (index) + ".state", save (p));
    }

    // A path that names no file: restoring it takes the fallback and its log line.
    p.apvts.state.setProperty ("customImpulseResponsePath", "/tmp/marvok-fuzz/Cab & \"Co\" <1>.wav", nullptr);
    writeSeed (directory, "custom-path.state", save (p));

    MarvokAudioProcessor lower;
    lower.setCurrentProgram (5);
    auto xml = lower.apvts.copyState().createXml();
    xml->setTagName ("parameters");
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    writeSeed (directory, "lower-case-root.state", block);
}
} // namespace

int main (int argc, char** argv) { return marvok::fuzz::writeCorpus (argc, argv, writeStates); }
