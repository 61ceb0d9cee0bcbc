/*
 * Creates the processor's parameters from the spec tables and gives the rest of the plug-in access
 * to their current values. createParameterLayout turns the float, switch and choice specs into
 * JUCE parameters, and getParameterValue later reads them by the same ids.
 */
#include "processor/ParameterTable.h"
#include "processor/PluginProcessor.h"

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
using FloatParameter = juce::AudioProcessorValueTreeState::Parameter;

// Range and default are both in plain units, not normalised to 0..1.
std::unique_ptr<FloatParameter> makeFloatParameter (const marvok::params::FloatSpec& spec)
{
    return std::make_unique<FloatParameter> (
        juce::ParameterID { spec.id, spec.versionHint },
        spec.name,
        juce::NormalisableRange<float> (spec.start, spec.end, spec.interval),
        spec.defaultValue,
        juce::AudioProcessorValueTreeStateParameterAttributes().withLabel (spec.label));
}

// Reads just the first numChoices entries, so that count must not exceed what choices holds.
juce::StringArray choiceTexts (const marvok::params::ChoiceSpec& spec)
{
    juce::StringArray texts;
    for (int i = 0; i < spec.numChoices; ++i)
        texts.add (spec.choices[(size_t) i]);
    return texts;
}
} // namespace

MarvokAudioProcessor::ParameterLayout MarvokAudioProcessor::createParameterLayout()
{
    using namespace marvok::params;
    Layout layout;

    // The version hint comes from the table: 2 for "input" and "master", 1 for the rest.
    const auto addFloatParameter = [&layout] (const FloatSpec& spec) { layout.add (makeFloatParameter (spec)); };

    // Parameters are listed in the order they are added: floats, then switches, then choices.
    for (const auto& spec : floats)
        addFloatParameter (spec);

    for (const auto& spec : switches)
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { spec.id, 1 }, spec.name,
                                                                spec.defaultValue));

    for (const auto& spec : choices)
    {
        // StringRef compares the text; comparing the bare char pointers would compare addresses.
        const auto texts = juce::StringRef (spec.id) == juce::StringRef ("cabinet") ? getCabinetNames()
                                                                                      : choiceTexts (spec);
        layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { spec.id, 1 }, spec.name, texts,
                                                                  spec.defaultIndex));
    }

    return layout;
}

const juce::StringArray& MarvokAudioProcessor::getCabinetNames()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const juce::StringArray names = [] {
        juce::StringArray list;
        for (const auto* name : marvok::params::cabinetNames)
            list.add (name);
        return list;
    }();
    return names;
}

// Returns the plain value, so a choice at index 3 reads as 3.0; an unknown id gives 0. The relaxed
// load is enough because the value stands alone and orders no other data.
float MarvokAudioProcessor::getParameterValue (juce::StringRef parameterId) const noexcept
{
    if (const auto* raw = apvts.getRawParameterValue (parameterId))
        return raw->load (std::memory_order_relaxed);
    return 0.0f;
}
