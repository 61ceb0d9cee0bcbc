#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

namespace marvok::host
{
// The host program's commands; each returns the process exit code. `args` excludes the program name.
int runCommand (const juce::StringArray& args, std::ostream& out, std::ostream& err);

int runInfo (const juce::File& bundle, std::ostream& out, std::ostream& err);
int runRender (const juce::StringArray& args, std::ostream& out, std::ostream& err);
int runState (const juce::StringArray& args, std::ostream& out, std::ostream& err);
int runSnapshot (const juce::StringArray& args, std::ostream& out, std::ostream& err);
int runRiff (const juce::StringArray& args, std::ostream& out, std::ostream& err);

const char* usage();
} // namespace marvok::host
