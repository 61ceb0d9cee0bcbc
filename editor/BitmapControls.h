#pragma once

#include "processor/ResourceTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Decodes the embedded image with this resource name. A name that is not embedded, or bytes
// that no image format reads, give a null image. Nothing is cached: each call decodes anew.
juce::Image loadBinaryImage (const char* resourceName);

namespace marvok::filmstrip
{
inline constexpr int knobFrameSize = resources::knobFrame.height;
inline constexpr int knobFrameCount = resources::knobFrameCount;
static_assert (resources::knobFrame.width == knobFrameSize, "knob frames are square");

// The film-strip frame for a slider position from 0 to 1: the nearest of the 101 frames,
// halves away from zero, positions outside the range (and NaN) held to the end frames.
int knobFrameForPosition (float sliderPosProportional) noexcept;
} // namespace marvok::filmstrip
