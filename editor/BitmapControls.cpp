/*
 * Decodes images embedded in the binary and draws the editor's knobs and buttons from them. Both
 * kinds of control keep their frames stacked top to bottom in one image, so drawing means choosing
 * a frame from the control's state and copying the part at that frame's vertical offset. A control
 * whose image is invalid draws nothing.
 */
#include "editor/BitmapControls.h"
#include "editor/PluginEditor.h"

#include <BinaryData.h>

#include <cmath>

juce::Image loadBinaryImage (const char* resourceName)
{
    int byteCount = 0;
    const auto* bytes = BinaryData::getNamedResource (resourceName, byteCount);
    return juce::ImageFileFormat::loadFrom (bytes, (size_t) byteCount);
}

namespace marvok::filmstrip
{
int knobFrameForPosition (float sliderPosProportional) noexcept
{
    constexpr auto lastFrame = (float) (knobFrameCount - 1);
    const auto scaled = sliderPosProportional * lastFrame;

    // Clamped before the conversion to int, which is undefined for NaN and for values out of
    // int's range; inside the range clamping first or last gives the same frame.
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= lastFrame)
        return knobFrameCount - 1;
    return (int) std::round (scaled);
}
} // namespace marvok::filmstrip

using Editor = MarvokAudioProcessorEditor;

Editor::KnobLookAndFeel::KnobLookAndFeel (juce::Image strip) : filmStrip (std::move (strip)) {}

void Editor::KnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                float sliderPosProportional, float, float, juce::Slider&)
{
    if (!filmStrip.isValid())
        return;

    using namespace marvok::filmstrip;
    const auto frame = knobFrameForPosition (sliderPosProportional);
    // The source is a square whose top is frame * knobFrameSize; it is stretched to the given
    // width and height, so a knob stays round only in square bounds.
    g.drawImage (filmStrip, x, y, width, height, 0, frame * knobFrameSize, knobFrameSize, knobFrameSize, false);
}

Editor::SpriteToggleButton::SpriteToggleButton (juce::String name, juce::Image spriteImage, int frameWidthInSprite,
                                                int frameHeightInSprite, bool firstFrameShowsOn, bool isMomentary) :
    juce::Button (std::move (name)),
    sprite (std::move (spriteImage)),
    frameWidth (frameWidthInSprite),
    frameHeight (frameHeightInSprite),
    firstFrameIsOn (firstFrameShowsOn),
    momentary (isMomentary)
{
    // A momentary button never flips its toggle state on a click, and paintButton does not consult
    // that state for it.
    setClickingTogglesState (!momentary);
}

void Editor::SpriteToggleButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                                              bool shouldDrawButtonAsDown)
{
    if (!sprite.isValid())
        return;

    // A momentary button shows the first frame at rest and the second while hovered or pressed. A
    // toggle compares two flags: with firstFrameIsOn false and the button off, they match and the
    // first frame is drawn.
    const auto showFirstFrame =
        momentary ? !(shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown) : getToggleState() == firstFrameIsOn;
    g.drawImage (sprite, 0, 0, getWidth(), getHeight(), 0, showFirstFrame ? 0 : frameHeight, frameWidth, frameHeight,
                 false);
}
