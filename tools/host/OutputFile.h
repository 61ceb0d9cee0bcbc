#pragma once

#include <juce_core/juce_core.h>

namespace marvok::host
{
// Writes a command's output without ever deleting what is not a regular file. A device or a
// FIFO (also behind a symbolic link) is written into as it is; a directory is refused. A
// regular file, or a new one, is written beside its final name and renamed over it, so a
// failed write leaves the old file whole; a symbolic link to a regular file stays a link and
// its target is replaced. Returns false with a message naming the path when nothing was written.
bool writeOutputFile (const juce::File& file, const juce::MemoryBlock& bytes, juce::String& error);
} // namespace marvok::host
