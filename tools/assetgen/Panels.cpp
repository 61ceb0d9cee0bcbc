// The amplifier panel in its two layouts, and the about page's backdrop built from it.
// Everything is laid out in the editor window's coordinates and scaled to the image, so the
// labels, scales and bezels sit exactly where the editor places its controls.
#include "editor/EditorLayout.h"
#include "tools/assetgen/Artwork.h"

#include <array>

namespace marvok::assets
{
namespace
{
constexpr int windowWidth = layout::editorWidth;
constexpr int knobSize = layout::knobSize;
constexpr auto knobCentreX = layout::knobCentreX;
// Matched by position with knobCentreX: drawFaceplate loops over the centres and takes the label
// with the same index, so both must keep the same order, with a label for every knob.
constexpr std::array<const char*, 8> knobLabels { "INPUT",  "DRIVE",    "BASS",  "MID",
                                                  "TREBLE", "PRESENCE", "DEPTH", "MASTER" };

// Positions are in window units, and drawPanel's scale turns them into pixels. fromEditorLayout
// fills the members by position, so reordering them here means reordering them there.
struct PanelLayout
{
    int knobTop;
    juce::Rectangle<float> power, led, options;
    juce::Rectangle<float> faceplate; // the brushed metal plate that carries the controls
    bool grille; // the full layout shows the speaker grille above the plate
};

// The control rectangles come from the editor's own layout, so a control moved there takes its
// bezel along. The faceplate is given by hand and has to be adjusted separately to keep enclosing
// them.
PanelLayout fromEditorLayout (const layout::PanelLayout& editor, juce::Rectangle<float> faceplate, bool grille)
{
    return { editor.knobTop,
             layout::toRectangle (editor.powerButton).toFloat(),
             layout::toRectangle (editor.clipLed).toFloat(),
             layout::toRectangle (editor.optionsButton).toFloat(),
             faceplate,
             grille };
}

// The plate covers y 358 to 492, which leaves 22 units below the grille that drawGrille ends at
// 336.
const PanelLayout fullLayout = fromEditorLayout (layout::fullPanel, { 60, 358, 880, 134 }, true);
const PanelLayout reducedLayout = fromEditorLayout (layout::reducedPanel, { 6, 4, 988, 116 }, false);

const juce::Colour cream { 0xfff0e2c0 };
const juce::Colour gold { 0xffd8b46a };

// Scales the corner along with the rectangle, for drawing that happens directly in image pixels.
// Under a Graphics that already carries the scale transform, the shape would be scaled twice.
juce::Path roundedRect (juce::Rectangle<float> r, float corner, float scale)
{
    juce::Path p;
    p.addRoundedRectangle (r * scale, corner * scale);
    return p;
}

juce::Colour tolex (int x, int y)
{
    const auto pebble = smoothNoise ((float) x, (float) y, 3.0f, 3.0f, 1) * 0.6f
                        + smoothNoise ((float) x, (float) y, 9.0f, 9.0f, 2) * 0.4f;
    const auto v = (juce::uint8) (16 + (int) (pebble * 14.0f));
    return juce::Colour (v, (juce::uint8) (v - 2), (juce::uint8) (v - 4));
}

// A dark oxblood basket weave with a faint gold thread every few rows.
juce::Colour grilleCloth (int x, int y)
{
    // Squares of 4 by 4 alternate like a chessboard: the one at (0, 0) is warp, the one at (4, 0)
    // is not, and the one at (4, 4) is again.
    const auto warp = ((x / 4) + (y / 4)) % 2 == 0;
    // The first row and column of each square are darkened to 70%, which draws the gaps between
    // threads.
    const auto thread = (x % 4 == 0 || y % 4 == 0) ? 0.7f : 1.0f;
    // Gold can appear where y is 0 to 3, 24 to 27, 48 to 51 and so on. Leaving out the warp
    // squares breaks the line into dashes, as if the thread passed under the weave.
    const auto goldThread = (y / 4) % 6 == 0 && !warp;
    auto c = warp ? juce::Colour (0xff3a1d17) : juce::Colour (0xff2a1410);
    if (goldThread)
        c = juce::Colour (0xff5a4128);
    return c.withMultipliedBrightness (thread);
}

juce::Colour brushedMetal (int x, int y)
{
    // The noise is stretched much further across than down, which turns it into horizontal brush
    // lines. A streak of 0.5 gives 52 + 11 = 63, and the extra 4 in blue makes the grey slightly
    // cold.
    const auto streak = smoothNoise ((float) x, (float) y, 61.0f, 1.0f, 3) * 0.65f
                        + smoothNoise ((float) x, (float) y, 13.0f, 1.0f, 4) * 0.35f;
    const auto v = 52 + (int) (streak * 22.0f);
    return juce::Colour ((juce::uint8) v, (juce::uint8) v, (juce::uint8) (v + 4));
}

void drawScrew (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    // Light at the upper left and dark at the lower right, the same direction of light as on the
    // bezels.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffd9d9d9), centre.translated (-radius, -radius),
                                             juce::Colour (0xff5a5a5a), centre.translated (radius, radius), false));
    g.fillEllipse (juce::Rectangle<float> (radius * 2, radius * 2).withCentre (centre));
    g.setColour (juce::Colour (0xff2a2a2a));
    // Each end lies 0.7 of the radius away on both axes, about 0.99 of the radius from the centre,
    // so the slot runs from rim to rim.
    g.drawLine (
        { centre.translated (-radius * 0.7f, radius * 0.7f), centre.translated (radius * 0.7f, -radius * 0.7f) },
        radius * 0.35f);
}

// A ring of eleven ticks around a knob, over the same 270-degree arc the knob pointer sweeps.
void drawKnobScale (juce::Graphics& g, juce::Point<float> centre)
{
    for (int i = 0; i <= 10; ++i)
    {
        // Ten steps of 27 degrees make up the 270: tick 0 is at -135, tick 5 points straight up at
        // 0 and tick 10 is at 135.
        const auto angle = juce::degreesToRadians (-135.0f + 27.0f * (float) i);
        // Angles run clockwise from the top. Since y grows downwards, 0 degrees gives (0, -1) and
        // 90 degrees gives (1, 0).
        const auto dir = juce::Point<float> (std::sin (angle), -std::cos (angle));
        // Ticks 0, 5 and 10 start closer to the knob and are longer, thicker and brighter; all of
        // them end at 33.
        const auto inner = (i % 5 == 0) ? 29.5f : 30.5f;
        g.setColour (cream.withAlpha (i % 5 == 0 ? 0.95f : 0.6f));
        g.drawLine ({ centre + dir * inner, centre + dir * 33.0f }, i % 5 == 0 ? 1.6f : 1.0f);
    }
}

// A chrome collar around a control's place, round or (for the square options button) squared.
void drawBezel (juce::Graphics& g, juce::Rectangle<float> control, float margin, bool round = true)
{
    // One function builds the shadow, the ring and the dark centre, so the three always have the
    // same outline.
    const auto shape = [round] (juce::Rectangle<float> r)
    {
        juce::Path p;
        if (round)
            p.addEllipse (r);
        else
            p.addRoundedRectangle (r, 3.0f);
        return p;
    };
    // Painted from the outside in, each layer covering most of the one before. With a margin of 5
    // the dark centre reaches 2.25 beyond the control, which leaves 2.75 of chrome visible.
    const auto ring = control.expanded (margin);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillPath (shape (ring.translated (0.0f, 1.0f)));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffb8b8b8), ring.getTopLeft(), juce::Colour (0xff3c3c3c),
                                             ring.getBottomRight(), false));
    g.fillPath (shape (ring));
    g.setColour (juce::Colour (0xff121212));
    g.fillPath (shape (control.expanded (margin * 0.45f)));
}

void drawFaceplate (juce::Image& image, const PanelLayout& layout, float scale)
{
    const auto plate = layout.faceplate;
    {
        // This context lives in its own block so that it is finished before shade changes the same
        // image. It has no transform, hence the scaled path.
        juce::Graphics g (image);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        // Moved down by 3 and grown by 2, the shadow starts 1 below the plate's top edge, where
        // the plate hides it, and shows 2 at the sides and 5 at the bottom.
        g.fillPath (roundedRect (plate.translated (0.0f, 3.0f).expanded (2.0f), 8.0f, scale));
    }
    shade (image, roundedRect (plate, 7.0f, scale), brushedMetal);

    juce::Graphics g (image);
    // From here on coordinates are plain window units and the transform does the scaling.
    g.addTransform (juce::AffineTransform::scale (scale));
    // A bevel: light along the top edge, shadow along the bottom.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.18f), 0.0f, plate.getY(),
                                             juce::Colours::black.withAlpha (0.25f), 0.0f, plate.getBottom(), false));
    g.fillRoundedRectangle (plate, 7.0f);
    g.setColour (gold.withAlpha (0.8f));
    g.drawRoundedRectangle (plate.reduced (4.0f), 5.0f, 1.2f);

    const auto knobCentreY = (float) layout.knobTop + knobSize / 2.0f;
    for (size_t i = 0; i < knobCentreX.size(); ++i)
    {
        const juce::Point<float> centre ((float) knobCentreX[i], knobCentreY);
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        // The shadow has a radius of 29 and sits 2 lower than the knob, so it reaches under the
        // lowest ticks. It has to be drawn before them or it would dim them.
        g.fillEllipse (juce::Rectangle<float> (58.0f, 58.0f).withCentre (centre.translated (0.0f, 2.0f)));
        drawKnobScale (g, centre);
        // The label's box ends 36 above the centre, just clear of the ticks, which reach 33.
        drawEmbossedText (g, knobLabels[i], { centre.x - 40.0f, centre.y - 47.0f, 80.0f, 11.0f }, sansFont (9.5f),
                          cream, 0.8f);
    }

    drawBezel (g, layout.power, 5.0f);
    drawBezel (g, layout.led, 4.0f);
    drawBezel (g, layout.options, 3.0f, false);
    const auto labelFont = sansFont (8.0f);
    drawEmbossedText (g, "POWER", { 62.0f, layout.power.getCentreY() - 5.0f, 36.0f, 10.0f }, labelFont, cream, 0.7f);
    // The caption's box starts 15 above the LED and is 10 high, so it ends 1 above the bezel's
    // margin of 4. The reduced panel goes without this caption.
    if (layout.grille)
        drawEmbossedText (g, "CLIP",
                          layout.led.withY (layout.led.getY() - 15.0f).withHeight (10.0f).expanded (6.0f, 0.0f),
                          labelFont, cream, 0.7f);

    const auto inset = 9.0f;
    // The sign depends on which side of the plate's centre a corner lies, so each screw moves
    // inwards: on the full plate (60, 358) becomes (69, 367) and (940, 492) becomes (931, 483).
    for (auto corner : { plate.getTopLeft(), plate.getTopRight(), plate.getBottomLeft(), plate.getBottomRight() })
        drawScrew (g,
                   { corner.x + (corner.x < plate.getCentreX() ? inset : -inset),
                     corner.y + (corner.y < plate.getCentreY() ? inset : -inset) },
                   3.2f);
}

void drawGrille (juce::Image& image, float scale)
{
    // In window units, and drawn only for the full layout. The cloth is opaque, so the shading,
    // the frame and the badge must all come after it.
    const juce::Rectangle<float> grille (40, 30, 920, 306);
    shade (image, roundedRect (grille, 16.0f, scale), grilleCloth);

    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    // Soft shading so the cloth looks stretched over a baffle rather than printed flat.
    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, grille.getCentre(),
                                             juce::Colours::black.withAlpha (0.55f), grille.getTopLeft(), true));
    g.fillRoundedRectangle (grille, 16.0f);
    g.setColour (juce::Colour (0xffcdb98e));
    g.drawRoundedRectangle (grille, 16.0f, 3.0f);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawRoundedRectangle (grille.reduced (2.5f), 14.0f, 1.0f);

    // Centred on x = 500 like the grille. The second line's box starts at 88 while the first is 92
    // high, so the boxes overlap by 4 units to bring the lines closer together.
    const juce::Rectangle<float> badge (330, 96, 340, 132);
    drawEmbossedText (g, "Marvok", badge.withHeight (92.0f), serifFont (78.0f, juce::Font::bold | juce::Font::italic),
                      gold, 3.0f);
    drawEmbossedText (g, "904R", badge.withTrimmedTop (88.0f).withHeight (40.0f), sansFont (30.0f), cream, 2.0f);
    drawEmbossedText (g, "G U I T A R   A M P L I F I E R", { 300, 276, 400, 16 }, sansFont (11.0f),
                      cream.withAlpha (0.75f), 1.0f);
}

// Paints from back to front: tolex over the whole image, then the grille, then the plate with its
// controls. The scale comes from the width alone, so the height has to be in proportion or the
// panel is cut off or followed by bare tolex.
juce::Image drawPanel (int width, int height, const PanelLayout& layout)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    const auto scale = (float) width / (float) windowWidth;
    juce::Path all;
    all.addRectangle (image.getBounds().toFloat());
    shade (image, all, tolex);
    if (layout.grille)
        drawGrille (image, scale);
    drawFaceplate (image, layout, scale);
    // Without a grille there is no badge, so the names go at the left end of the plate and must be
    // drawn after it.
    if (!layout.grille)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        drawEmbossedText (g, "Marvok", { 14, 30, 82, 28 }, serifFont (21.0f, juce::Font::bold | juce::Font::italic),
                          gold, 1.5f);
        drawEmbossedText (g, "904R", { 14, 56, 82, 18 }, sansFont (13.0f), cream, 1.0f);
    }
    return image;
}
} // namespace

juce::Image drawFullBackground (int width, int height) { return drawPanel (width, height, fullLayout); }

juce::Image drawReducedBackground (int width, int height) { return drawPanel (width, height, reducedLayout); }
} // namespace marvok::assets
