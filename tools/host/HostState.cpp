/*
 * Converts between a plug-in's bare component state and the XML document that JUCE's VST3 host
 * stores it in. The two functions mirror each other and must agree on the tag name and the
 * encoding.
 */
#include "host/HostState.h"

namespace marvok::host
{
namespace
{
constexpr const char* documentTag = "VST3PluginState";
constexpr const char* componentTag = "IComponent";
} // namespace

juce::MemoryBlock getComponentState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock wrapped;
    plugin.getStateInformation (wrapped);
    juce::MemoryBlock state;
    // If the document or its component element is missing, the result stays an empty block, which
    // callers must treat as failure.
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (wrapped.getData(), (int) wrapped.getSize()))
        if (auto* component = xml->getChildByName (componentTag))
            state.fromBase64Encoding (component->getAllSubText());
    return state;
}

bool setComponentState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& componentState)
{
    if (componentState.isEmpty())
        return false;
    juce::XmlElement xml (documentTag);
    // This is JUCE's own Base64 form, which fromBase64Encoding reads back; a standard encoder's
    // output would not do.
    xml.createNewChildElement (componentTag)->addTextElement (componentState.toBase64Encoding());
    juce::MemoryBlock wrapped;
    juce::AudioProcessor::copyXmlToBinary (xml, wrapped);
    plugin.setStateInformation (wrapped.getData(), (int) wrapped.getSize());
    return true;
}
} // namespace marvok::host
