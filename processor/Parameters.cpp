#include "processor/Parameters.h"

namespace marvok
{
Parameters::Parameters (juce::AudioProcessorValueTreeState& store)
{
    const auto find = [this, &store] (params::ParameterId id)
    {
        all[(size_t) id.index] = store.getParameter (id.text);
        plainValues[(size_t) id.index] = store.getRawParameterValue (id.text);
        // The store is built from the same table: a miss is a broken table, not a host's doing.
        jassert (all[(size_t) id.index] != nullptr && plainValues[(size_t) id.index] != nullptr);
    };

    for (const auto id : params::allIds)
        find (id);
}

// The table fixes each position's class, and createParameterLayout builds each from its row.
juce::AudioParameterFloat& Parameters::operator[] (params::FloatId id) const noexcept
{
    return static_cast<juce::AudioParameterFloat&> (*all[(size_t) id.index]);
}

juce::AudioParameterBool& Parameters::operator[] (params::SwitchId id) const noexcept
{
    return static_cast<juce::AudioParameterBool&> (*all[(size_t) id.index]);
}

juce::AudioParameterChoice& Parameters::operator[] (params::ChoiceId id) const noexcept
{
    return static_cast<juce::AudioParameterChoice&> (*all[(size_t) id.index]);
}

juce::RangedAudioParameter& Parameters::operator[] (params::ParameterId id) const noexcept
{
    return *all[(size_t) id.index];
}

void Parameters::setPlain (params::ParameterId id, float plainValue) const
{
    auto& parameter = (*this)[id];
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
}
} // namespace marvok
