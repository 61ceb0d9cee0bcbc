// The control sprites: the gold knob film strip and the two-frame power switch, options button
// and clip LED. Frames are stacked top to bottom, each the full image width.
#include "tools/assetgen/Artwork.h"

namespace marvok::assets
{
namespace
{
// Draws `frames` square frames, calling `drawFrame` with each frame's index and bounds.
juce::Image drawFrames (int frameSize, int frames,
                        const std::function<void (juce::Graphics&, int, juce::Rectangle<float>)>& drawFrame)
{
    juce::Image image (juce::Image::ARGB, frameSize, frameSize * frames, true);
    juce::Graphics g (image);
    for (int i = 0; i < frames; ++i)
    {
        juce::Graphics::ScopedSaveState state (g);
        const auto bounds = juce::Rectangle<int> (0, i * frameSize, frameSize, frameSize);
        g.reduceClipRegion (bounds);
        drawFrame (g, i, bounds.toFloat());
    }
    return image;
}

// Sprites whose byte budget is too small for the renderer's anti-aliasing are painted from flat
// layers given as signed distances (negative inside): edges get only a few coverage steps (or
// none), which still look smooth once the sprite is scaled down into its control and compress
// far better.
using Distance = std::function<float (juce::Point<float>)>;

struct FlatLayer
{
    Distance distance;
    juce::Colour colour;
};

Distance disc (juce::Point<float> centre, float radius)
{
    return [=] (juce::Point<float> p) { return p.getDistanceFrom (centre) - radius; };
}

Distance ring (juce::Point<float> centre, float radius, float thickness)
{
    return [=] (juce::Point<float> p) { return std::abs (p.getDistanceFrom (centre) - radius) - thickness * 0.5f; };
}

Distance capsule (juce::Point<float> from, juce::Point<float> to, float radius)
{
    return [=] (juce::Point<float> p)
    {
        juce::Point<float> nearest;
        juce::Line<float> (from, to).getDistanceFromPoint (p, nearest);
        return p.getDistanceFrom (nearest) - radius;
    };
}

juce::Image drawFlatFrames (int frameSize, int frames, float coverageSteps,
                            const std::function<std::vector<FlatLayer> (int frame, float frameSize)>& layersOf)
{
    juce::Image image (juce::Image::ARGB, frameSize, frameSize * frames, true);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    for (int f = 0; f < frames; ++f)
    {
        const auto layers = layersOf (f, (float) frameSize);
        for (int y = 0; y < frameSize; ++y)
            for (int x = 0; x < frameSize; ++x)
            {
                const juce::Point<float> p ((float) x + 0.5f, (float) y + 0.5f);
                auto colour = juce::Colours::transparentBlack;
                for (const auto& layer : layers)
                {
                    const auto coverage =
                        std::round (juce::jlimit (0.0f, 1.0f, 0.5f - layer.distance (p)) * coverageSteps)
                        / coverageSteps;
                    if (coverage > 0.0f)
                        colour = colour.isTransparent()
                                     ? layer.colour.withMultipliedAlpha (coverage)
                                     : colour.overlaidWith (layer.colour.withMultipliedAlpha (coverage));
                }
                pixels.setPixelColour (x, y + f * frameSize, colour);
            }
    }
    return image;
}

juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angleFromUp)
{
    return centre + juce::Point<float> (std::sin (angleFromUp), -std::cos (angleFromUp)) * radius;
}

// The parts of the knob that do not turn with it: shadow, knurled skirt, lit cap. The lighting is
// fixed from the top left, so every frame shares these pixels and the strip compresses well.
void drawKnobBody (juce::Graphics& g, juce::Rectangle<float> frame)
{
    const auto s = frame.getWidth() / 80.0f;
    const auto c = frame.getCentre();
    const auto circle = [c, s] (float r) { return juce::Rectangle<float> (2 * r * s, 2 * r * s).withCentre (c); };

    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillEllipse (circle (37.5f).translated (0.0f, 1.5f * s));
    g.setColour (juce::Colour (0xff7a5a26));
    g.fillEllipse (circle (36.5f));
    for (int i = 0; i < 40; ++i)
    {
        const auto a = juce::MathConstants<float>::twoPi * (float) i / 40.0f;
        g.setColour ((i % 2 == 0) ? juce::Colour (0xffb08a44) : juce::Colour (0xff5e421a));
        g.drawLine ({ onCircle (c, 30.0f * s, a), onCircle (c, 35.5f * s, a) }, 2.2f * s);
    }
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xfff6dc98), c.translated (-18 * s, -20 * s),
                                             juce::Colour (0xff9a7434), c.translated (16 * s, 24 * s), false));
    g.fillEllipse (circle (29.0f));
    g.setColour (juce::Colour (0xff6b4e20));
    g.drawEllipse (circle (29.0f), 1.0f * s);
    g.setColour (juce::Colour (0xffe8c77e));
    g.fillEllipse (circle (21.0f));
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.fillEllipse (circle (8.0f).translated (-8 * s, -9 * s));
}

void drawKnobPointer (juce::Graphics& g, juce::Rectangle<float> frame, float angle)
{
    const auto s = frame.getWidth() / 80.0f;
    const auto c = frame.getCentre();
    const juce::Line<float> line (onCircle (c, 9.0f * s, angle), onCircle (c, 27.0f * s, angle));
    juce::Path pointer;
    pointer.addLineSegment (line, 4.5f * s);
    g.setColour (juce::Colour (0xff1c140a));
    g.fillPath (pointer);
    g.setColour (juce::Colour (0xfffff3d6));
    g.drawLine (line.withShortenedStart (3.0f * s), 1.4f * s);
}
} // namespace

juce::Image drawKnobStrip (int frameSize, int frames)
{
    return drawFrames (frameSize, frames,
                       [frames] (juce::Graphics& g, int i, juce::Rectangle<float> frame)
                       {
                           drawKnobBody (g, frame);
                           const auto travel = (float) i / (float) (frames - 1);
                           drawKnobPointer (g, frame, juce::degreesToRadians (-135.0f + 270.0f * travel));
                       });
}

// A chrome bat-handle toggle on a dark round plate: the lever up when on (top frame), down when off.
juce::Image drawPowerSwitch (int frameSize)
{
    return drawFlatFrames (
        frameSize, 2, 3.0f,
        [] (int frame, float size)
        {
            const auto s = size / 100.0f;
            const juce::Point<float> c (50 * s, 50 * s);
            const auto tip = c.translated (0.0f, (frame == 0 ? -36.0f : 36.0f) * s);
            std::vector<FlatLayer> layers {
                { disc (c, 47 * s), juce::Colour (0xff141210) },
                { ring (c, 45 * s, 2.5f * s), juce::Colour (0xffc9a55e) },
                { disc (c, 24 * s), juce::Colour (0xff9c9c9c) },
                { ring (c, 24 * s, 1.5f * s), juce::Colour (0xff5c5c5c) },
                { disc (c, 11 * s), juce::Colour (0xff2a2a2a) },
                { capsule (c, tip, 5.5f * s), juce::Colour (0xffcfcfcf) },
                { disc (tip, 9 * s), juce::Colour (0xffcfcfcf) },
                { capsule (c.translated (-2.5f * s, 0), tip.translated (-2.5f * s, 0), 1.0f * s),
                  juce::Colours::white },
                { disc (tip.translated (-3 * s, -3 * s), 3 * s), juce::Colours::white },
            };
            if (frame == 0)
                layers.push_back ({ disc (c.translated (30 * s, 30 * s), 4 * s), juce::Colour (0xffff5a2a) });
            return layers;
        });
}

// A flat square menu button with three bars, brighter while hovered or pressed. Its edges lie
// on whole pixels: anti-aliased curves would not fit the sprite's few hundred bytes.
juce::Image drawOptionsButton (int frameSize)
{
    return drawFrames (frameSize, 2,
                       [] (juce::Graphics& g, int i, juce::Rectangle<float> frame)
                       {
                           const auto ink = i == 0 ? juce::Colour (0xffc9a55e) : juce::Colour (0xfffff0c8);
                           const auto box = frame.toNearestInt();
                           g.setColour (juce::Colour (0xff1c1916));
                           g.fillRect (box);
                           g.setColour (ink);
                           g.drawRect (box.reduced (1), 2);
                           for (int bar = 0; bar < 3; ++bar)
                               g.fillRect (box.getX() + 9, box.getY() + 10 + bar * 6, box.getWidth() - 18, 3);
                       });
}

// A red lens in a chrome ring: a dark lens in the top frame, lit with a hot centre in the bottom one.
juce::Image drawClipLed (int frameSize)
{
    return drawFlatFrames (frameSize, 2, 1.0f,
                           [] (int frame, float size)
                           {
                               const auto s = size / 64.0f;
                               const juce::Point<float> c (32 * s, 32 * s);
                               const auto lit = frame == 1;
                               std::vector<FlatLayer> layers {
                                   { disc (c, 28 * s), juce::Colour (0xff9a9a9a) },
                                   { disc (c, 23 * s), lit ? juce::Colour (0xffe8321e) : juce::Colour (0xff4a0d0a) },
                               };
                               if (lit)
                                   layers.push_back ({ disc (c, 10 * s), juce::Colour (0xffff9a7a) });
                               layers.push_back ({ disc (c.translated (-8 * s, -9 * s), 4 * s),
                                                   juce::Colours::white.withAlpha (lit ? 0.75f : 0.3f) });
                               return layers;
                           });
}
} // namespace marvok::assets
