#include "host/Commands.h"

#include <juce_events/juce_events.h>

#include <iostream>

// The command-line VST3 host. Runs on this thread as JUCE's message thread, which is where
// VST3 hosts create, configure and tear down their plug-ins.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));
    if (args.isEmpty())
    {
        std::cerr << marvok::host::usage();
        return 2;
    }
    return marvok::host::runCommand (args, std::cout, std::cerr);
}
