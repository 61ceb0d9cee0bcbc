#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

namespace marvok::assets
{
// The image as JUCE's PNG writer encodes it: RGB for an opaque image, RGBA otherwise.
std::vector<uint8_t> encodePng (const juce::Image& image);

// Brings an encoded PNG up to exactly `targetBytes` by inserting one tEXt chunk before IEND.
// Fails (returns false, leaves `png` alone) when the file has no IEND at its end or is already
// too large to take even an empty chunk: such an image has to be drawn simpler.
bool padPng (std::vector<uint8_t>& png, size_t targetBytes);
} // namespace marvok::assets
