// Small original marks for the about page: plain shapes and wordmarks, each drawn on a
// transparent background at the pixel size the resource table gives.
#include "tools/assetgen/Artwork.h"

namespace marvok::assets
{
namespace
{
// The final argument clears the new image, so whatever a mark leaves uncovered stays fully
// transparent. The ARGB format gives each mark the alpha channel that makeImage compares with the
// resource's kind.
juce::Image transparent (int width, int height) { return juce::Image (juce::Image::ARGB, width, height, true); }

// Draws in the colour the caller has already set. The area is rounded to whole pixels, and the
// text stays on one line: if it is too wide it is squeezed, down to half its normal width, before
// any of it is cut off.
void fitText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Font font)
{
    g.setFont (font);
    g.drawFittedText (text, area.toNearestInt(), juce::Justification::centred, 1, 0.5f);
}
} // namespace

// A teal disc with the word "JUCE".
juce::Image drawJuceMark (int width, int height)
{
    auto image = transparent (width, height);
    juce::Graphics g (image);
    // The inset is a share of the width on all four sides, so a 100 pixel wide mark keeps 4 pixels
    // free all round. The disc is a true circle only when width and height are equal.
    const auto disc = image.getBounds().toFloat().reduced ((float) width * 0.04f);
    g.setColour (juce::Colour (0xff2b9c8f));
    g.fillEllipse (disc);
    g.setColour (juce::Colour (0xffe9f6f2));
    // A stroke is centred on its outline, so half of 0.015 reaches outwards from an inset of 0.03
    // and the rim stays inside the disc.
    g.drawEllipse (disc.reduced ((float) width * 0.03f), (float) width * 0.015f);
    g.setColour (juce::Colours::white);
    fitText (g, "JUCE", disc.reduced (disc.getWidth() * 0.14f), sansFont ((float) height * 0.28f));
    return image;
}

// "C++" in a rounded steel-blue tile.
juce::Image drawCppMark (int width, int height)
{
    auto image = transparent (width, height);
    juce::Graphics g (image);
    const auto tile = image.getBounds().toFloat().reduced ((float) width * 0.05f);
    g.setColour (juce::Colour (0xff3d5f8c));
    g.fillRoundedRectangle (tile, (float) width * 0.16f);
    g.setColour (juce::Colour (0xff9fbde0));
    // The tile's corner radius of 0.16 less the inset of 0.04 gives 0.12, which keeps the border
    // parallel to the tile's edge around the corners.
    g.drawRoundedRectangle (tile.reduced ((float) width * 0.04f), (float) width * 0.12f, (float) width * 0.02f);
    g.setColour (juce::Colours::white);
    fitText (g, "C++", tile.reduced (tile.getWidth() * 0.1f),
             juce::Font ("DejaVu Sans Mono", (float) width * 0.36f, juce::Font::bold));
    return image;
}

// The letters "VST" in light bold type over a gold bar.
juce::Image drawVstMark (int width, int height)
{
    auto image = transparent (width, height);
    juce::Graphics g (image);
    const auto area = image.getBounds().toFloat();
    g.setColour (juce::Colour (0xfff2eee6));
    // The word gets the top 78% of the height and the bar below runs from 82% to 92%, so at 100
    // pixels high there are 4 pixels between them.
    fitText (g, "VST", area.withTrimmedBottom (area.getHeight() * 0.22f), sansFont ((float) height * 0.72f));
    g.setColour (juce::Colour (0xffd8b46a));
    // Both trims are shares of the full height, not of what the first trim leaves.
    g.fillRoundedRectangle (area.withTrimmedTop (area.getHeight() * 0.82f)
                                .withTrimmedBottom (area.getHeight() * 0.08f)
                                .reduced (area.getWidth() * 0.12f, 0.0f),
                            (float) height * 0.04f);
    return image;
}

// A red disc with a white play triangle, and the word "Channel" beneath it.
juce::Image drawChannelMark (int width, int height)
{
    auto image = transparent (width, height);
    juce::Graphics g (image);
    const auto area = image.getBounds().toFloat();
    // Sized from the height alone. The centre lies at 0.33 + 0.02 = 35% of the height, so the disc
    // covers 2% to 68% and ends just above the word, whose area starts at 70%.
    const auto discSize = area.getHeight() * 0.66f;
    const auto disc = juce::Rectangle<float> (discSize, discSize)
                          .withCentre ({ area.getCentreX(), discSize * 0.5f + area.getHeight() * 0.02f });
    g.setColour (juce::Colour (0xffd3261e));
    g.fillEllipse (disc);
    juce::Path triangle;
    const auto c = disc.getCentre();
    const auto r = discSize * 0.26f;
    // The tip reaches further right (1.1 r) than the flat side reaches left (0.7 r), because a
    // triangle's visual weight lies towards its flat side. Its centroid ends up only 0.1 r left of
    // the disc's centre.
    triangle.addTriangle (c.x - r * 0.7f, c.y - r, c.x - r * 0.7f, c.y + r, c.x + r * 1.1f, c.y);
    g.setColour (juce::Colours::white);
    g.fillPath (triangle);
    fitText (g, "Channel", area.withTrimmedTop (area.getHeight() * 0.7f), sansFont (area.getHeight() * 0.24f));
    return image;
}

// "Brintoval" in gold with a dark extrusion under it, and a small gold diamond above.
juce::Image drawMakerMark (int width, int height)
{
    auto image = transparent (width, height);
    juce::Graphics g (image);
    const auto area = image.getBounds().toFloat();
    const auto text = area.withTrimmedTop (area.getHeight() * 0.34f).withTrimmedBottom (area.getHeight() * 0.12f);
    const auto font = sansFont (area.getHeight() * 0.36f);
    g.setColour (juce::Colour (0xff5a3d12));
    // The dark copies are offset by 3, 2 and 1 pixels whatever the image size. The gold copy must
    // follow them, or they would cover it.
    for (int depth = 3; depth >= 1; --depth)
        fitText (g, "Brintoval", text.translated ((float) depth, (float) depth), font);
    g.setColour (juce::Colour (0xffe8c26e));
    fitText (g, "Brintoval", text, font);

    juce::Path diamond;
    // Centre at 20% and half-height of 12% put the diamond between 8% and 32% of the height, clear
    // of the text band that starts at 34%.
    const auto c = juce::Point<float> (area.getCentreX(), area.getHeight() * 0.2f);
    const auto r = area.getHeight() * 0.12f;
    diamond.addQuadrilateral (c.x, c.y - r, c.x + r, c.y, c.x, c.y + r, c.x - r, c.y);
    g.setColour (juce::Colour (0xffe8c26e));
    g.fillPath (diamond);
    return image;
}
} // namespace marvok::assets
