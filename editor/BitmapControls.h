#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Decodes the embedded image with this resource name. A name that is not embedded, or bytes
// that no image format reads, give a null image. Nothing is cached: each call decodes anew.
juce::Image loadBinaryImage (const char* resourceName);

namespace marvok::filmstrip
{
inline constexpr int knobFrameSize = 80;
inline constexpr int knobFrameCount = 101;

// The film-strip frame for a slider position from 0 to 1: the nearest of the 101 frames,
// halves away from zero, positions outside the range (and NaN) held to the end frames.
int knobFrameForPosition (float sliderPosProportional) noexcept;
} // namespace marvok::filmstrip
