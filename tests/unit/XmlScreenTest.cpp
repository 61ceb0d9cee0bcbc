/*
 * Checks which state blocks the screen lets through to JUCE's XML reader. Each row of the table
 * pairs a block, built by hand or saved by a processor, with the verdict expected for it, and
 * screens() passes the block on with its own size. No row is restored into a processor.
 */
#include "processor/PluginProcessor.h"
#include "processor/XmlScreen.h"
#include "support/ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace marvok::test;
using marvok::state::isSafeToParse;
using marvok::state::maxMarkupTags;

namespace
{
bool screens (const juce::MemoryBlock& block) { return isSafeToParse (block.getData(), (int) block.getSize()); }

// A document of n tags in all (n >= 2), nested as deep as they go.
std::string nestedTags (std::ptrdiff_t n)
{
    // The root takes two tags and the rest are pairs of "a" tags, with one self-closing "b" if the
    // rest is odd. For n = 7 that is (7 - 2) / 2 = 2 pairs and one "b" in the middle: 2 + 4 + 1 =
    // 7.
    const auto pairs = (n - 2) / 2;
    std::string text = "<R>";
    for (std::ptrdiff_t i = 0; i < pairs; ++i)
        text += "<a>";
    if ((n - 2) % 2 == 1)
        text += "<b/>";
    for (std::ptrdiff_t i = 0; i < pairs; ++i)
        text += "</a>";
    return text + "</R>";
}

TEST (XmlScreen, TextsJuceCannotReadAreRefused)
{
    // The row with text after a zero byte gives std::string its length of 10, because a string
    // built from the bare literal would end at that zero and lose the characters behind it.
    struct Case
    {
        const char* name;
        juce::MemoryBlock block;
        bool safe;
    };
    const auto most = nestedTags (maxMarkupTags), tooMany = nestedTags (maxMarkupTags + 1);
    // Counting the brackets confirms that the two documents stand exactly on either side of the
    // limit, so their rows test the limit and not a slip in nestedTags().
    ASSERT_EQ (std::count (most.begin(), most.end(), '<'), maxMarkupTags);
    ASSERT_EQ (std::count (tooMany.begin(), tooMany.end(), '<'), maxMarkupTags + 1);

    MarvokAudioProcessor p;
    // clang-format off
    const std::vector<Case> cases {
        { "a state we write",                      save (p), true },
        { "the magic and nothing else",            stateContainer ("", 0, false), false },
        { "a stored length of 0",                  stateContainer ("<R/>", 0), false },
        { "a negative stored length",              stateContainer ("<R/>", -1), false },
        { "a length cutting the text",             stateContainer ("<R><a/></R>", 6), false },
        { "a length beyond the bytes present",     stateContainer ("<R/>", 1000, false), true },
        { "text after a zero byte is not read",    stateContainer (std::string ("<R/>\0<<?&#", 10)), true },
        { "white space after the root",            stateContainer ("<R/> \r\n\t"), true },
        { "text after the root",                   stateContainer ("<R/>x"), false },
        { "a character reference cut off",         stateContainer ("<R/>&#x1"), false },
        { "a UTF-8 lead byte at the end",          stateContainer ("<R/>\xf7"), false },
        { "a stray continuation byte",             stateContainer ("<R a=\"\x80\"/>"), false },
        { "valid UTF-8 beyond ASCII",              stateContainer ("<R n=\"\xc3\xa9\xf0\x9f\x8e\xb8\"/>"), true },
        { "the most tags allowed",                 stateContainer (most), true },
        { "one tag more",                          stateContainer (tooMany), false },
        { "a document type",                       stateContainer ("<!DOCTYPE R><R/>"), false },
        { "a document type in lower case",         stateContainer ("<?xml version=\"1.0\"?><!doctype R><R/>"), false },
        { "the XML declaration first",             stateContainer ("<?xml version=\"1.0\"?><R/>"), true },
        { "a processing instruction inside",       stateContainer ("<R><?x?>a</R>"), false },
        { "a processing instruction after",        stateContainer ("<R/><?x?>"), false },
    };
    // clang-format on

    for (const auto& c : cases)
        EXPECT_EQ (screens (c.block), c.safe) << c.name;
}

} // namespace
