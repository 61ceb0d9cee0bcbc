/*
 * Supplies the fonts, repeatable noise, clipped per-pixel painting and shadowed text used for
 * drawing pictures. The smooth noise blends four hashed lattice values, while the other helpers
 * stand alone, and nothing is kept between calls.
 */
#include "tools/assetgen/Artwork.h"

namespace marvok::assets
{
juce::Font sansFont (float height, int styleFlags) { return juce::Font ("DejaVu Sans", height, styleFlags); }

juce::Font serifFont (float height, int styleFlags) { return juce::Font ("DejaVu Serif", height, styleFlags); }

float latticeNoise (int x, int y, int seed)
{
    // Unsigned arithmetic wraps, so negative coordinates hash predictably too.
    auto h = (uint32_t) x * 0x8da6b343u ^ (uint32_t) y * 0xd8163841u ^ (uint32_t) seed * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    // Keeping 24 bits lets a float hold the value exactly; all 32 could round up to 1.0.
    return (float) (h >> 8) / 16777216.0f;
}

float smoothNoise (float x, float y, float cellX, float cellY, int seed)
{
    const auto gx = x / cellX, gy = y / cellY;
    // Floor, unlike a cast, keeps cells continuous below zero: gx = -0.3 gives ix = -1 and fx =
    // 0.7.
    const auto ix = (int) std::floor (gx), iy = (int) std::floor (gy);
    const auto fx = gx - (float) ix, fy = gy - (float) iy;
    const auto top = juce::jmap (fx, latticeNoise (ix, iy, seed), latticeNoise (ix + 1, iy, seed));
    const auto bottom = juce::jmap (fx, latticeNoise (ix, iy + 1, seed), latticeNoise (ix + 1, iy + 1, seed));
    return juce::jmap (fy, top, bottom);
}

void shade (juce::Image& image, const juce::Path& clip, const Shader& shader)
{
    const auto area = clip.getBounds().getSmallestIntegerContainer().getIntersection (image.getBounds());
    juce::Image layer (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    {
        juce::Image::BitmapData pixels (layer, juce::Image::BitmapData::writeOnly);
        // The layer covers just the clipped area, so its offset is added back to give the shader
        // image coordinates.
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                pixels.setPixelColour (x, y, shader (x + area.getX(), y + area.getY()));
    }
    // The pixel access above ends with its scope, before the layer is drawn.
    juce::Graphics g (image);
    g.reduceClipRegion (clip);
    g.drawImageAt (layer, area.getX(), area.getY());
}

void drawEmbossedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, const juce::Font& font,
                       juce::Colour colour, float shadowOffset)
{
    g.setFont (font);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.drawText (text, area.translated (0.0f, shadowOffset), juce::Justification::centred, false);
    g.setColour (colour);
    g.drawText (text, area, juce::Justification::centred, false);
}
} // namespace marvok::assets
