#include "processor/PluginProcessor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace
{
const juce::Identifier customImpulseResponsePathId { marvok::CabinetSelector::pathProperty };
const juce::Identifier parameterIdProperty { "id" };
const juce::Identifier parameterValueProperty { "value" };

// A block we write holds 26 tags. JUCE's XML reader, the tree conversion and the element's
// destructor each recurse once per nesting level, so a block nested some ten thousand deep
// would overflow the host's stack. The number of '<' bounds the depth; this bound leaves room
// for ten times our own tags and stays far below any thread's stack.
constexpr std::ptrdiff_t maxMarkupTags = 256;

bool startsWithDoctype (const char* text, const char* end)
{
    static constexpr char doctype[] = "<!doctype";
    constexpr auto doctypeLength = sizeof (doctype) - 1;

    if ((size_t) (end - text) < doctypeLength)
        return false;

    return std::equal (doctype, doctype + doctypeLength, text,
                       [] (char expected, char actual) { return expected == std::tolower ((unsigned char) actual); });
}

bool endsWithTag (const char* text, const char* end)
{
    while (end != text && juce::CharacterFunctions::isWhitespace (end[-1]))
        --end;

    return end != text && end[-1] == '>';
}

// Screens the XML text exactly as getXmlFromBinary will take it: the bytes from offset 8, no more
// than the stored length or the bytes present, up to the first zero byte, where its string ends.
// These texts would crash or hang JUCE's reader, and none of them is a state we write:
// - text that is not valid UTF-8: its reader steps over a lead byte's continuation bytes without
//   looking at them, so a lead byte before the end steps past the string's terminator;
// - text that does not end with a tag's '>', as a whole document does: a character reference
//   such as "&#x1" cut off by the end makes the reader step past the terminator too;
// - nesting deeper than the bound above;
// - a document type declaration: JUCE expands the entities it declares recursively, and an
//   entity that names itself recurses until the stack overflows;
// - a processing instruction after the XML declaration: inside an element, JUCE's reader skips it
//   while looking for the next tag, then steps back before it to read text, and loops for ever.
bool isSafeToParse (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= 8)
        return false;

    const auto* bytes = static_cast<const char*> (data);
    const auto storedLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (storedLength <= 0)
        return false;

    const auto* text = bytes + 8;
    const auto* end = std::find (text, text + juce::jmin (sizeInBytes - 8, storedLength), '\0');

    if (! juce::CharPointer_UTF8::isValidString (text, (int) (end - text)) || ! endsWithTag (text, end))
        return false;

    if (std::count (text, end, '<') > maxMarkupTags)
        return false;

    const auto* firstTag = std::find (text, end, '<');

    for (const auto* tag = firstTag; tag != end; tag = std::find (tag + 1, end, '<'))
    {
        const auto laterProcessingInstruction = tag != firstTag && tag + 1 != end && tag[1] == '?';

        if (laterProcessingInstruction || startsWithDoctype (tag, end))
            return false;
    }

    return true;
}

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

    return std::any_of (tree.begin(), tree.end(), [] (const juce::ValueTree& child) { return hasRepeatedProperty (child); });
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
            && (! child.hasProperty (parameterValueProperty) || std::isnan ((float) child[parameterValueProperty])))
            child.setProperty (parameterValueProperty, defaultPlainValue (*parameter), nullptr);
    }

    for (const auto id : marvok::params::allIds)
        if (! tree.getChildWithProperty (parameterIdProperty, id.text).isValid())
            tree.appendChild (juce::ValueTree ("PARAM", { { parameterIdProperty, id.text },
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
    if (! isSafeToParse (data, sizeInBytes))
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    // The tag is compared without regard to case, as hasTagName does, but without the debug
    // assertion it raises for the lower-case tag we accept on purpose. The restored tree keeps the
    // store's own type, so that the next save writes "PARAMETERS" again.
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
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
    else if (! (juce::File::isAbsolutePath (path) && cabinetSelector.acceptUserFile (juce::File (path))))
    {
        cabinetSelector.dropUserFile();
        juce::Logger::writeToLog ("Marvok: could not restore custom WAV impulse response: " + path);
    }
}
