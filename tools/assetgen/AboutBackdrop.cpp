// The about page's backdrop: a dim, soft-focus "product shot" of the amplifier with its knobs in
// place, darkened towards the edges so the page's translucent panel reads well over it.
#include "editor/EditorLayout.h"
#include "processor/ResourceTable.h"
#include "tools/assetgen/Artwork.h"

#include <array>
#include <vector>

namespace marvok::assets
{
namespace
{
// Gives each knob its frame in the strip, in the order of layout::knobCentreX. The placing loop
// runs over that array, so a knob added there needs an entry here too, and each value must stay
// below res::knobFrameCount.
constexpr std::array<int, 8> knobFrames { 62, 45, 55, 40, 60, 50, 48, 35 };

// Renders the sprites at their full frame size and lets the graphics transform shrink them, so
// positions can be taken straight from the panel layout.
void placeControls (juce::Image& panel, float scale)
{
    namespace res = marvok::resources;
    const auto strip = drawKnobStrip (res::knobFrame.height, res::knobFrameCount);
    const auto power = drawPowerSwitch (res::powerSwitchFrame.height);
    const auto led = drawClipLed (res::clipLedFrame.height);
    const auto options = drawOptionsButton (res::optionsButtonFrame.height);
    juce::Graphics g (panel);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // Frames are square and stacked downwards, so one size serves as source width and height, and
    // sourceY alone picks the frame.
    const auto draw = [&g] (const juce::Image& image, juce::Rectangle<int> to, int sourceY, int sourceSize)
    { g.drawImage (image, to.getX(), to.getY(), to.getWidth(), to.getHeight(), 0, sourceY, sourceSize, sourceSize); };
    const auto& panelLayout = layout::fullPanel;
    for (size_t i = 0; i < layout::knobCentreX.size(); ++i)
        draw (strip, layout::knobBounds (panelLayout, i), knobFrames[i] * res::knobFrame.height, res::knobFrame.height);
    // Row 0 selects the top frame of each remaining sprite: lever up, lens dark, button not
    // highlighted.
    draw (power, layout::toRectangle (panelLayout.powerButton), 0, res::powerSwitchFrame.height);
    draw (led, layout::toRectangle (panelLayout.clipLed), 0, res::clipLedFrame.height);
    draw (options, layout::toRectangle (panelLayout.optionsButton), 0, res::optionsButtonFrame.height);
}

// Three box-blur passes in each direction: close to a Gaussian and cheap.
void blurLine (float* start, int count, int stride, int radius, std::vector<float>& scratch)
{
    for (int pass = 0; pass < 3; ++pass)
    {
        // The copy keeps the sums reading this pass's input; without it, samples already averaged
        // would leak into their neighbours.
        for (int i = 0; i < count; ++i)
            scratch[(size_t) i] = start[i * stride];
        for (int i = 0; i < count; ++i)
        {
            float sum = 0.0f;
            // Positions past either end repeat the end sample, so the divisor stays constant and
            // the borders do not darken. Radius 2 averages 5 samples per pass and reaches 6 pixels
            // after three.
            for (int k = -radius; k <= radius; ++k)
                sum += scratch[(size_t) juce::jlimit (0, count - 1, i + k)];
            start[i * stride] = sum / (float) (2 * radius + 1);
        }
    }
}

void softFocus (juce::Image& image, int radius)
{
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    const auto w = image.getWidth(), h = image.getHeight();
    // Float planes avoid rounding between passes. Alpha is not kept: the pixels are written back
    // opaque.
    std::array<std::vector<float>, 3> rgb;
    for (auto& channel : rgb)
        channel.resize ((size_t) (w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            const auto at = (size_t) (y * w + x);
            rgb[0][at] = c.getRed();
            rgb[1][at] = c.getGreen();
            rgb[2][at] = c.getBlue();
        }
    // Shared by rows and columns, so it must fit the longer of the two.
    std::vector<float> scratch ((size_t) std::max (w, h));
    for (auto& channel : rgb)
    {
        for (int y = 0; y < h; ++y)
            blurLine (&channel[(size_t) (y * w)], w, 1, radius, scratch);
        // A column starts at x in the top row and steps one full row, w values, per sample.
        for (int x = 0; x < w; ++x)
            blurLine (&channel[(size_t) x], h, w, radius, scratch);
    }
    const auto byte = [] (float v) { return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (v)); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto at = (size_t) (y * w + x);
            pixels.setPixelColour (x, y, juce::Colour (byte (rgb[0][at]), byte (rgb[1][at]), byte (rgb[2][at])));
        }
}
} // namespace

juce::Image drawAboutBackground (int width, int height)
{
    auto image = drawFullBackground (width, height);
    // The layout is 1000 units wide: a 500 pixel image gives scale 0.5 and blur radius 1.
    const auto scale = (float) width / 1000.0f;
    placeControls (image, scale);
    // Blurring comes after the controls are placed, so they soften with the panel, and before the
    // text, which stays sharp.
    softFocus (image, juce::roundToInt (2.0f * scale));

    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();
    g.setColour (juce::Colour (0xff1a120a).withAlpha (0.35f));
    g.fillAll();
    // The radius runs from the centre to a corner, so the darkening is strongest in the corners
    // and weaker at the middle of each edge.
    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, bounds.getCentre(),
                                             juce::Colours::black.withAlpha (0.75f), bounds.getTopLeft(), true));
    g.fillAll();
    // Added only after the fills, which work in image pixels; the text area is in layout units and
    // is centred on x = 500.
    g.addTransform (juce::AffineTransform::scale (scale));
    drawEmbossedText (g, "Designed and built by Brintoval", { 300, 66, 400, 18 }, sansFont (12.0f, juce::Font::plain),
                      juce::Colour (0xffd8c9a8), 1.0f);
    return image;
}
} // namespace marvok::assets
