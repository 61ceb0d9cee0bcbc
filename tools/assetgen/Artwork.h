#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

// Everything the generator draws, and the small drawing kit the pictures share.
namespace marvok::assets
{
// The pictures, each at the pixel size (and frame layout) the resource table gives.
juce::Image drawFullBackground (int width, int height);
juce::Image drawReducedBackground (int width, int height);
juce::Image drawAboutBackground (int width, int height);
juce::Image drawKnobStrip (int frameSize, int frames);
juce::Image drawPowerSwitch (int frameSize);
juce::Image drawOptionsButton (int frameSize);
juce::Image drawClipLed (int frameSize);
juce::Image drawJuceMark (int width, int height);
juce::Image drawCppMark (int width, int height);
juce::Image drawVstMark (int width, int height);
juce::Image drawChannelMark (int width, int height);
juce::Image drawMakerMark (int width, int height);

// DejaVu, which the build machines carry as their system font.
juce::Font sansFont (float height, int styleFlags = juce::Font::bold);
juce::Font serifFont (float height, int styleFlags = juce::Font::bold);

// A repeatable pseudo-random value in [0, 1) for a lattice point and a seed.
float latticeNoise (int x, int y, int seed);
// Value noise, bilinear between lattice points `cellX` by `cellY` pixels apart, in [0, 1).
float smoothNoise (float x, float y, float cellX, float cellY, int seed);

using Shader = std::function<juce::Colour (int x, int y)>;
// Paints the image pixel by pixel with the shader, only inside `clip` (in pixel coordinates).
void shade (juce::Image& image, const juce::Path& clip, const Shader& shader);

// A centred line of text with a soft dark drop shadow below it.
void drawEmbossedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, const juce::Font& font,
                       juce::Colour colour, float shadowOffset);
} // namespace marvok::assets
