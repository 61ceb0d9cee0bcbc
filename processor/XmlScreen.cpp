#include "processor/XmlScreen.h"

#include <algorithm>
#include <cctype>

namespace marvok::state
{
namespace
{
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
} // namespace

// Screens the XML text exactly as getXmlFromBinary will take it: the bytes from offset 8, no more
// than the stored length or the bytes present, up to the first zero byte, where its string ends.
// These texts would crash or hang JUCE's reader, and none of them is a state we write:
// - text that is not valid UTF-8: its reader steps over a lead byte's continuation bytes without
//   looking at them, so a lead byte before the end steps past the string's terminator;
// - text that does not end with a tag's '>', as a whole document does: a character reference
//   such as "&#x1" cut off by the end makes the reader step past the terminator too;
// - nesting deeper than maxMarkupTags allows;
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

    if (!juce::CharPointer_UTF8::isValidString (text, (int) (end - text)) || !endsWithTag (text, end))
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
} // namespace marvok::state
