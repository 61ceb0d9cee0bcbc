#include "processor/PluginProcessor.h"
#include "processor/XmlScreen.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
const juce::Identifier customImpulseResponsePathId { marvok::CabinetSelector::pathProperty };
const juce::Identifier parameterIdProperty { "id" };
const juce::Identifier parameterValueProperty { "value" };

// XML allows an attribute once per element. JUCE's reader keeps repeats and so does the tree,
// but saving writes one of each, so the next save would not hold what was restored: such a text
// is no XML and is refused like any other. The depth is bounded by isSafeToParse.
bool hasRepeatedProperty (const juce::ValueTree& tree)
{
    std::vector<const void*> names; // pooled: one address per name
    for (int i = 0; i < tree.getNumProperties(); ++i)
        names.push_back (tree.getPropertyName (i).getCharPointer().getAddress());

    std::sort (names.begin(), names.end());
    if (std::adjacent_find (names.begin(), names.end()) != names.end())
        return true;

    return std::any_of (tree.begin(), tree.end(),
                        [] (const juce::ValueTree& child) { return hasRepeatedProperty (child); });
}

float defaultPlainValue (const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getDefaultValue());
}

// Completes the restored tree before the store takes it, so that every parameter's child carries
// the value the parameter ends with:
// - JUCE reads the text "nan" as a NaN, and a NaN passes every clamp and snap of the parameter
//   unchanged (each comparison with it is false): it would reach the audio thread. It becomes the
//   default, as a missing "value" does in the store.
// - The store gives a child without "value" the default but leaves the child without one, and
//   binds a parameter that has no child to a new empty one, keeping its current value; the next
//   save would write either without a value, which a later restore turns into the default.
// Every child counts, whatever its type: the store binds a parameter to any child with its ID.
void completeParameterValues (juce::ValueTree& tree, MarvokAudioProcessor& processor)
{
    for (auto child : tree)
    {
        const auto* parameter = processor.apvts.getParameter (child[parameterIdProperty].toString());

        if (parameter != nullptr
            && (!child.hasProperty (parameterValueProperty) || std::isnan ((float) child[parameterValueProperty])))
            child.setProperty (parameterValueProperty, defaultPlainValue (*parameter), nullptr);
    }

    for (const auto id : marvok::params::allIds)
        if (!tree.getChildWithProperty (parameterIdProperty, id.text).isValid())
            tree.appendChild (
                juce::ValueTree ("PARAM", { { parameterIdProperty, id.text },
                                            { parameterValueProperty, processor.getParameterValue (id) } }),
                nullptr);
}
// JUCE's store writes a restored value into its parameter only when it differs from the plain
// value the store holds, and that value is snapped: a switch a host left at 0.711 holds "on", so
// restoring "on" left 0.711 behind, and the host read back a state that was never saved. Every
// parameter that is not at its restored value's normalised form is set to it.
void settleNormalisedValues (const marvok::Parameters& parameters)
{
    for (const auto id : marvok::params::allIds)
    {
        auto& parameter = parameters[id];
        const auto normalised = parameter.convertTo0to1 (parameters.plain (id));

        if (parameter.getValue() != normalised)
            parameter.setValueNotifyingHost (normalised);
    }
}
} // namespace

void MarvokAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = apvts.copyState();

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void MarvokAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (!marvok::state::isSafeToParse (data, sizeInBytes))
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    // The tag is compared without regard to case, as hasTagName does, but without the debug
    // assertion it raises for the lower-case tag we accept on purpose. The restored tree keeps the
    // store's own type, so that the next save writes "PARAMETERS" again.
    if (xml == nullptr || !xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return;

    xml->setTagName (apvts.state.getType().toString());

    auto restored = juce::ValueTree::fromXml (*xml);

    if (hasRepeatedProperty (restored))
        return;

    completeParameterValues (restored, *this);
    apvts.replaceState (restored);
    settleNormalisedValues (parameters);

    const auto path = apvts.state.getProperty (customImpulseResponsePathId).toString();

    // Either way the next block requests the cabinet the restored state names, even one that
    // is playing. A relative path would be resolved against the host's working directory: not the
    // file saved. An empty one records no file; left in place, the menu would take it for one.
    if (path.isEmpty())
    {
        cabinetSelector.dropUserFile();
    }
    else if (!(juce::File::isAbsolutePath (path) && cabinetSelector.loadCustomImpulseResponse (juce::File (path))))
    {
        cabinetSelector.dropUserFile();
        juce::Logger::writeToLog ("Marvok: could not restore custom WAV impulse response: " + path);
    }
}
