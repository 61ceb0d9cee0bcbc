#pragma once

#include <juce_graphics/juce_graphics.h>

namespace marvok::host
{
// The plug-in draws into its own native window embedded in ours, which JUCE's component
// snapshot cannot see, so the picture is read back from the window system (X11 or GDI).
// Call prepareWindowGrab before the editor's window opens.
void prepareWindowGrab();
juce::Image grabNativeWindow (void* nativeHandle, int width, int height);
} // namespace marvok::host
