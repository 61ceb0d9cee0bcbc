/*
 * Turns the rows of the parameter table into the JUCE parameters that the store takes over when
 * the processor is built. Parameters then binds to them by ID text, and getParameterValue reads
 * through that binding. Ranges, defaults and choice texts come from the table, so changes to them
 * belong there.
 */
#include "processor/ParameterTable.h"
#include "processor/PluginProcessor.h"

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
using FloatParameter = juce::AudioProcessorValueTreeState::Parameter;

// The store's Parameter class derives from juce::AudioParameterFloat, which the static_cast in
// Parameters::operator[] relies on.
std::unique_ptr<FloatParameter> makeFloatParameter (const marvok::params::FloatRow& row)
{
    return std::make_unique<FloatParameter> (
        juce::ParameterID { row.id.text, row.versionHint }, row.name,
        juce::NormalisableRange<float> (row.start, row.end, row.interval), row.defaultValue,
        juce::AudioProcessorValueTreeStateParameterAttributes().withLabel (row.label));
}

juce::StringArray choiceTexts (const marvok::params::ChoiceRow& row)
{
    juce::StringArray texts;
    // Stops at numChoices because unused slots are null: "mode" adds "Clean", "Tight" and "Heavy"
    // and leaves slot 3 alone.
    for (int i = 0; i < row.numChoices; ++i)
        texts.add (row.choices[(size_t) i]);
    return texts;
}
} // namespace

MarvokAudioProcessor::ParameterLayout MarvokAudioProcessor::createParameterLayout()
{
    using namespace marvok::params;
    Layout layout;

    // The version hint comes from the table: 2 for "input" and "master", 1 for the rest.
    const auto addFloatParameter = [&layout] (const FloatRow& row) { layout.add (makeFloatParameter (row)); };

    // The order of these three loops sets the host order, which must match the positions in the
    // IDs.
    for (const auto& row : floats)
        addFloatParameter (row);

    for (const auto& row : switches)
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { row.id.text, 1 }, row.name,
                                                                row.defaultValue));

    for (const auto& row : choices)
    {
        layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { row.id.text, 1 }, row.name,
                                                                  choiceTexts (row), row.defaultIndex));
    }

    return layout;
}

// Built once on first use, so the returned reference stays valid; entry i names cabinet choice i.
const juce::StringArray& MarvokAudioProcessor::getCabinetNames()
{
    static const juce::StringArray names = []
    {
        juce::StringArray list;
        for (const auto* name : marvok::params::cabinetNames)
            list.add (name);
        return list;
    }();
    return names;
}

// Plain units, not 0..1: "drive" at its default gives 18, not 0.5, and a choice gives its index.
float MarvokAudioProcessor::getParameterValue (marvok::params::ParameterId parameterId) const noexcept
{
    return parameters.plain (parameterId);
}
