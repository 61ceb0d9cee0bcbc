#pragma once

#include <juce_events/juce_events.h>

#include <cstdint>
#include <cstdio>

// What every libFuzzer target and seed corpus writer here starts with.
namespace marvok::fuzz
{
// The target's one harness, built with the first input and kept for every later one.
template <typename Harness>
Harness& harness()
{
    static Harness instance;
    return instance;
}

// The main of a corpus writer: checks the one argument, starts JUCE, makes the directory and
// hands it to the writer.
template <typename Writer>
int writeCorpus (int argc, char** argv, Writer&& writeInto)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const auto directory = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    directory.createDirectory();
    writeInto (directory);
    return 0;
}

// Writes one seed, saying so when it could not.
inline void writeSeed (const juce::File& directory, const juce::String& name, const juce::MemoryBlock& bytes)
{
    if (!directory.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize()))
        std::fprintf (stderr, "could not write %s\n", name.toRawUTF8());
}
} // namespace marvok::fuzz

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);
