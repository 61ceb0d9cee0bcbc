// Writes the fuzzer's seed corpus: real saved states of the default instance, of each factory
// program, with a user file's path, and with the root tag in lower case.
// Usage: marvok_fuzz_state_corpus DIRECTORY
#include "processor/PluginProcessor.h"

#include <cstdio>

namespace
{
juce::MemoryBlock save (MarvokAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

void write (const juce::File& directory, const juce::String& name, const juce::MemoryBlock& block)
{
    if (! directory.getChildFile (name).replaceWithData (block.getData(), block.getSize()))
        std::fprintf (stderr, "could not write %s\n", name.toRawUTF8());
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File directory (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    directory.createDirectory();

    MarvokAudioProcessor p;
    write (directory, "default.state", save (p));

    for (int index = 0; index < p.getNumPrograms(); ++index)
    {
        p.setCurrentProgram (index);
        write (directory, "program-" + juce::String (index) + ".state", save (p));
    }

    // A path that names no file: restoring it takes the fallback and its log line.
    p.apvts.state.setProperty ("customImpulseResponsePath", "/tmp/marvok-fuzz/Cab & \"Co\" <1>.wav", nullptr);
    write (directory, "custom-path.state", save (p));

    MarvokAudioProcessor lower;
    lower.setCurrentProgram (5);
    auto xml = lower.apvts.copyState().createXml();
    xml->setTagName ("parameters");
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    write (directory, "lower-case-root.state", block);
    return 0;
}
