#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// The screen a saved state passes before JUCE 7.0.5's XML reader sees it: texts that would crash
// or hang that reader are refused. None of them is a state Marvok writes.
namespace marvok::state
{
// A block we write holds 26 tags. JUCE's XML reader, the tree conversion and the element's
// destructor each recurse once per nesting level, so a block nested some ten thousand deep
// would overflow the host's stack. The number of '<' bounds the depth; this bound leaves room
// for ten times our own tags and stays far below any thread's stack.
inline constexpr std::ptrdiff_t maxMarkupTags = 256;

// Whether the XML text of a state block (the container getXmlFromBinary reads: a magic, a stored
// length, then the text) is safe to hand to JUCE's reader.
bool isSafeToParse (const void* data, int sizeInBytes);
} // namespace marvok::state
