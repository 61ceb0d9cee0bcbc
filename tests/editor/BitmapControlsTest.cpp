/*
 * Checks the loading of embedded images, the knob's choice of film-strip frame and the toggle
 * button's choice of sprite frame. The drawing tests use made-up images whose colours identify the
 * frame, so a single pixel tells which one was drawn. They call the paint methods directly on a
 * canvas filled with a known backdrop, which also shows where nothing was drawn. The click tests
 * need the message queue to run after each triggered click before they look at the result.
 */
#include "EditorTestRig.h"
#include "editor/BitmapControls.h"
#include "processor/ResourceTable.h"

#include <cmath>
#include <limits>

namespace
{
using Editor = MarvokAudioProcessorEditor;

// A knob strip whose frame f is filled with the colour (f, 255 - f, 7): the drawn pixel's red
// channel names the frame.
juce::Image numberedStrip()
{
    // The strip is 80 x 8080 with frame f starting at row f * 80: frame 50 fills rows 4000 to 4079
    // with (50, 205, 7).
    juce::Image strip (juce::Image::ARGB, 80, 80 * 101, true);
    juce::Graphics g (strip);
    for (int f = 0; f < 101; ++f)
    {
        g.setColour (juce::Colour ((juce::uint8) f, (juce::uint8) (255 - f), (juce::uint8) 7));
        g.fillRect (0, f * 80, 80, 80);
    }
    return strip;
}

// Its blue is 0x40, while the numbered frames all have 7 there, so no frame can be mistaken for
// the backdrop.
const juce::Colour backdrop { 0xff203040 };

juce::Image blankCanvas (int width, int height)
{
    juce::Image canvas (juce::Image::ARGB, width, height, true);
    canvas.clear (canvas.getBounds(), backdrop);
    return canvas;
}

// Draws the knob at the position into (10, 20, size, size) of a canvas.
juce::Image drawKnob (Editor::KnobLookAndFeel& lookAndFeel, float position, int size)
{
    // Leaves a margin of 10 pixels at the sides and 20 above and below, so drawing outside the
    // rectangle shows up against the backdrop. Size 56 gives a 76 x 96 canvas.
    auto canvas = blankCanvas (size + 20, size + 40);
    juce::Graphics g (canvas);
    juce::Slider slider;
    lookAndFeel.drawRotarySlider (g, 10, 20, size, size, position, 1.0f, 5.0f, slider);
    return canvas;
}

TEST (BinaryImage, DecodesEveryEmbeddedImageAtItsTableSize)
{
    for (const auto& r : marvok::resources::all)
    {
        if (r.kind == marvok::resources::Kind::impulseResponse)
            continue;
        const auto image = loadBinaryImage (r.name);
        // Asserted, since the size checks below mean nothing for a null image.
        ASSERT_TRUE (image.isValid()) << r.name;
        EXPECT_EQ (image.getWidth(), r.width) << r.name;
        EXPECT_EQ (image.getHeight(), r.height) << r.name;
    }
}

TEST (BinaryImage, UnknownNameOrUndecodableBytesGiveNullImage)
{
    EXPECT_TRUE (loadBinaryImage ("no_such_resource_png").isNull());
    EXPECT_TRUE (loadBinaryImage ("").isNull());
    // An embedded WAV is found but no image format reads it.
    EXPECT_TRUE (loadBinaryImage (marvok::resources::cabinetResourceNames[0]).isNull());
}

TEST (BinaryImage, EachCallDecodesItsOwnCopy)
{
    auto a = loadBinaryImage (marvok::resources::optionsButton);
    const auto b = loadBinaryImage (marvok::resources::optionsButton);
    // Image is a handle to shared pixels: if both calls returned the same cached image, clearing
    // this one would turn the other red as well.
    a.clear (a.getBounds(), juce::Colours::red);
    EXPECT_NE (a.getPixelAt (5, 5), b.getPixelAt (5, 5));
}

struct FrameCase
{
    float position;
    int frame;
};

TEST (KnobLookAndFeel, DrawsTheFrameForThePosition)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    // The expected frame is the position times 100, rounded to nearest with halves going up, and
    // held within 0 to 100: 0.125 gives 12.5 and so 13, 0.994 gives 99. The value 1.0e12 and the
    // infinities do not fit an int, so they have to be limited before any conversion. NaN is
    // expected to give frame 0.
    const FrameCase cases[] { { 0.0f, 0 },      { 0.004f, 0 },   { 0.005f, 1 }, { 0.125f, 13 }, { 0.5f, 50 },
                              { 0.994f, 99 },   { 0.995f, 100 }, { 1.0f, 100 }, { -0.25f, 0 },  { 1.75f, 100 },
                              { 1.0e12f, 100 }, { -inf, 0 },     { inf, 100 },  { nan, 0 } };

    Editor::KnobLookAndFeel lookAndFeel (numberedStrip());
    for (const auto& c : cases)
    {
        EXPECT_EQ (marvok::filmstrip::knobFrameForPosition (c.position), c.frame) << c.position;
        // Drawn at the strip's own scale, reduced and enlarged, because resampling could blend in
        // rows of a neighbouring frame.
        for (int size : { 80, 56, 120 })
        {
            const auto canvas = drawKnob (lookAndFeel, c.position, size);
            const auto centre = canvas.getPixelAt (10 + size / 2, 20 + size / 2);
            EXPECT_EQ (centre.getRed(), c.frame) << "position " << c.position << " size " << size;
            EXPECT_EQ (centre.getGreen(), 255 - c.frame) << "position " << c.position << " size " << size;
            // The frame fills exactly the destination rectangle.
            EXPECT_EQ (canvas.getPixelAt (10, 20).getRed(), c.frame);
            // The last pixel inside: size 56 covers x 10 to 65 and y 20 to 75. Blending with the
            // next frame would change its red. The three checks after this one look just past the
            // left, right and bottom edges.
            EXPECT_EQ (canvas.getPixelAt (9 + size, 19 + size).getRed(), c.frame);
            EXPECT_EQ (canvas.getPixelAt (9, 20), backdrop);
            EXPECT_EQ (canvas.getPixelAt (10 + size, 19 + size), backdrop);
            EXPECT_EQ (canvas.getPixelAt (10, 20 + size), backdrop);
        }
    }
}

TEST (KnobLookAndFeel, NullStripDrawsNothing)
{
    Editor::KnobLookAndFeel lookAndFeel { juce::Image() };
    const auto canvas = drawKnob (lookAndFeel, 0.5f, 56);
    EXPECT_EQ (marvok::editortest::meanDifference (canvas, blankCanvas (76, 96)), 0.0);
}

const juce::Colour topFrame { 0xffe01010 };
const juce::Colour bottomFrame { 0xff10e010 };

juce::Image twoFrameSprite()
{
    // Two 10 x 10 frames, one above the other, in opaque colours that differ strongly.
    juce::Image sprite (juce::Image::ARGB, 10, 20, true);
    sprite.clear ({ 0, 0, 10, 10 }, topFrame);
    sprite.clear ({ 0, 10, 10, 10 }, bottomFrame);
    return sprite;
}

// The colour a 40 x 40 button draws at its centre and two corners; the corners must agree
// with the centre, since the whole frame is stretched to the bounds.
juce::Colour paintedFrame (Editor::SpriteToggleButton& button, bool highlighted, bool down)
{
    // Enlarges the 10 x 10 frame four times. The mouse state is passed to paintButton as
    // arguments, so no real mouse events are needed.
    button.setSize (40, 40);
    auto canvas = blankCanvas (40, 40);
    {
        juce::Graphics g (canvas);
        button.paintButton (g, highlighted, down);
    }
    const auto centre = canvas.getPixelAt (20, 20);
    EXPECT_EQ (canvas.getPixelAt (2, 2), centre);
    EXPECT_EQ (canvas.getPixelAt (37, 37), centre);
    return centre;
}

// One row of the table: the two constructor flags, the toggle state set before painting, the two
// mouse flags given to paintButton, and the frame that must appear.
struct SpriteCase
{
    bool firstFrameIsOn, momentary, toggleState, highlighted, down;
    bool expectTopFrame;
};

TEST (SpriteToggleButton, ChoosesTheFrameByToggleStateOrMouse)
{
    // A latching button shows the top frame when its toggle state equals firstFrameIsOn, so off
    // with firstFrameIsOn false gives the top frame even while pressed. A momentary one shows the
    // bottom frame when highlighted or down, whatever the other flags are.
    const SpriteCase cases[] {
        // latching: the frame follows the toggle state alone
        { true, false, true, false, false, true },
        { true, false, false, false, false, false },
        { true, false, true, true, true, true },
        { true, false, false, true, false, false },
        { false, false, true, false, false, false },
        { false, false, false, false, false, true },
        { false, false, false, true, true, true },
        // momentary: the frame follows the mouse alone
        { false, true, false, false, false, true },
        { false, true, true, false, false, true },
        { false, true, false, true, false, false },
        { false, true, false, false, true, false },
        { false, true, true, true, true, false },
        { true, true, true, true, false, false },
    };
    for (const auto& c : cases)
    {
        Editor::SpriteToggleButton button ("B", twoFrameSprite(), 10, 10, c.firstFrameIsOn, c.momentary);
        button.setToggleState (c.toggleState, juce::dontSendNotification);
        EXPECT_EQ (paintedFrame (button, c.highlighted, c.down), c.expectTopFrame ? topFrame : bottomFrame)
            << "firstFrameIsOn " << c.firstFrameIsOn << " momentary " << c.momentary << " toggle " << c.toggleState
            << " highlighted " << c.highlighted << " down " << c.down;
    }
}

TEST (SpriteToggleButton, LatchingClicksFlipTheStateMomentaryClicksOnlyCallBack)
{
    Editor::SpriteToggleButton latching ("Power", twoFrameSprite(), 10, 10, true, false);
    Editor::SpriteToggleButton momentary ("Controls", twoFrameSprite(), 10, 10, false, true);
    EXPECT_EQ (latching.getName(), "Power");
    EXPECT_EQ (latching.getButtonText(), "Power");
    EXPECT_TRUE (latching.getClickingTogglesState());
    EXPECT_FALSE (momentary.getClickingTogglesState());

    int momentaryClicks = 0;
    momentary.onClick = [&] { ++momentaryClicks; };
    for (int click = 1; click <= 2; ++click)
    {
        latching.triggerClick();
        momentary.triggerClick();
        // triggerClick only posts a message, so the state and the callback count change once the
        // queue has run.
        marvok::editortest::pumpMessages (20);
        // The button starts off, so the first click turns it on and the second off again.
        EXPECT_EQ (latching.getToggleState(), click % 2 == 1);
        EXPECT_FALSE (momentary.getToggleState());
        EXPECT_EQ (momentaryClicks, click);
    }
}

TEST (SpriteToggleButton, NullSpriteDrawsNothingButStillClicks)
{
    Editor::SpriteToggleButton button ("Power", juce::Image(), 100, 100, true, false);
    button.setSize (40, 40);
    auto canvas = blankCanvas (40, 40);
    {
        juce::Graphics g (canvas);
        button.paintButton (g, true, true);
    }
    // A difference of exactly zero means that not one pixel of the backdrop was touched.
    EXPECT_EQ (marvok::editortest::meanDifference (canvas, blankCanvas (40, 40)), 0.0);
    button.triggerClick();
    marvok::editortest::pumpMessages (20);
    EXPECT_TRUE (button.getToggleState());
}
} // namespace
