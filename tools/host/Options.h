#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace marvok::host
{
// Positional arguments and "--name value" options of one command line. Repeated options
// keep every value in order ("--set a=1 --set b=2").
struct Options
{
    juce::StringArray positional;
    juce::StringPairArray single; // last value of each option
    juce::StringArray settings; // every --set, in order
    juce::String error;

    static Options parse (const juce::StringArray& args, const juce::StringArray& known);

    bool has (const juce::String& name) const { return single.containsKey (name); }
    std::optional<double> number (const juce::String& name, double low, double high);

    // An optional numeric option: target keeps its value when the option is absent; false, with
    // error set, when it is given but is not a number from low to high.
    bool readNumber (const juce::String& name, double low, double high, double& target);
};
} // namespace marvok::host
