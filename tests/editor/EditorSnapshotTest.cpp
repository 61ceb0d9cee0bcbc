/*
 * Compares snapshots of the whole editor with pictures put together from the editor's own bitmaps.
 * This proves that the right frame appears in the right place, not that the artwork is correct.
 * State is set on the processor, reaches the editor through its updates and the message queue, and
 * is then captured. Most comparisons are limited to one control's rectangle, and checks for a
 * clear difference guard against a comparison that would pass on anything.
 */
#include "EditorTestRig.h"
#include "editor/BitmapControls.h"
#include "editor/EditorLayout.h"

#include <cmath>

namespace
{
using marvok::editortest::EditorRig;
using marvok::editortest::meanDifference;
using Editor = MarvokAudioProcessorEditor;

// What the window should show: the background halved into it, each knob's frame for its
// parameter's position, the power switch's frame for its state and the LED frame.
juce::Image expectedPanel (Editor& e, const std::array<int, 8>& frames)
{
    juce::Image image (juce::Image::ARGB, e.getWidth(), e.getHeight(), true);
    juce::Graphics g (image);
    // The background follows the editor's current mode, so this must be called after the mode is
    // set.
    g.drawImage (e.reducedMode ? e.reducedBackground : e.fullBackground, image.getBounds().toFloat(),
                 juce::RectanglePlacement::stretchToFit);
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const auto r = e.knobs[i].getBounds();
        // Picks the source frame by its top row: frame 14 starts at row 14 * 80 = 1120 of the
        // strip.
        g.drawImage (e.knobLookAndFeel.filmStrip, r.getX(), r.getY(), r.getWidth(), r.getHeight(), 0, frames[i] * 80,
                     80, 80);
    }
    return image;
}

// The scale of 1.0 keeps one image pixel per component unit, so component bounds can be used
// directly to clip the image.
juce::Image snapshot (Editor& e) { return e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f); }

TEST (EditorSnapshot, KnobsShowTheFrameOfTheirParameterInBothLayouts)
{
    EditorRig rig;
    auto& e = *rig.editor;
    std::array<int, 8> frames {};
    for (size_t i = 0; i < frames.size(); ++i)
    {
        auto* parameter = rig.processor.apvts.getParameter (Editor::knobParameterIds[i].text);
        // Spreads the eight knobs from 0 to 1: knob 3 gets 3 / 7 = 0.429. The frame is worked out
        // from the value read back, so any snapping by the parameter is included in the
        // expectation.
        parameter->setValueNotifyingHost ((float) i / 7.0f);
        frames[i] = marvok::filmstrip::knobFrameForPosition (parameter->getValue());
    }
    marvok::editortest::pumpMessages (10);

    for (bool reduced : { false, true })
    {
        e.setReducedMode (reduced);
        const auto shot = snapshot (e);
        ASSERT_EQ (shot.getBounds(), e.getLocalBounds());
        const auto expected = expectedPanel (e, frames);
        for (size_t i = 0; i < frames.size(); ++i)
        {
            const auto r = e.knobs[i].getBounds();
            const auto right = meanDifference (shot.getClippedImage (r), expected.getClippedImage (r));
            EXPECT_LT (right, 0.5) << "knob " << i << " reduced " << reduced;

            // The same region against a far-away frame differs clearly, so the check can fail.
            auto wrongFrames = frames;
            // Wraps within the 101 frames and always lands 50 or 51 frames away: 20 becomes 70,
            // and 70 becomes 19.
            wrongFrames[i] = (frames[i] + 50) % 101;
            const auto wrong =
                meanDifference (shot.getClippedImage (r), expectedPanel (e, wrongFrames).getClippedImage (r));
            EXPECT_GT (wrong, right + 1.0) << "knob " << i;
        }

        // Between the controls the background shows through unchanged.
        const auto gap = juce::Rectangle<int> (400, reduced ? 105 : 20, 200, 15);
        EXPECT_LT (meanDifference (shot.getClippedImage (gap), expected.getClippedImage (gap)), 0.5);
    }
}

TEST (EditorSnapshot, PowerSwitchAndLedShowTheirFrames)
{
    EditorRig rig;
    auto& e = *rig.editor;
    const auto power = e.powerButton.getBounds();
    const auto led = e.clipLed.getBounds();

    // Takes a fresh snapshot on each call, so the on and dark shots must be taken before the state
    // changes below.
    const auto regionOf = [&e] (juce::Rectangle<int> r) { return snapshot (e).getClippedImage (r); };
    const auto onShot = regionOf (power);
    const auto darkShot = regionOf (led);

    rig.processor.parameters[marvok::params::id::powerEnabled].setValueNotifyingHost (0.0f);
    rig.processor.outputClipped = true;
    // Called by hand after the flag is set, so the test does not wait for the timer to pick up the
    // clipping.
    e.timerCallback();
    marvok::editortest::pumpMessages (10);
    const auto offShot = regionOf (power);
    const auto litShot = regionOf (led);

    EXPECT_GT (meanDifference (onShot, offShot), 2.0);
    EXPECT_GT (meanDifference (darkShot, litShot), 2.0);

    // Each matches its sprite frame drawn over the background.
    const auto expectedRegion = [&e] (juce::Rectangle<int> r, const juce::Image& sprite, int frameTop, int frameSize)
    {
        // All knobs are at frame 0 here, which does not matter because only the control's own
        // rectangle is kept.
        auto image = expectedPanel (e, {});
        juce::Graphics g (image);
        g.drawImage (sprite, r.getX(), r.getY(), r.getWidth(), r.getHeight(), 0, frameTop, frameSize, frameSize);
        return image.getClippedImage (r);
    };
    // The power sprite has its on frame at row 0 and off at row 100; the LED sprite has dark at
    // row 0 and lit at row 64.
    EXPECT_LT (meanDifference (onShot, expectedRegion (power, e.powerButton.sprite, 0, 100)), 0.5);
    EXPECT_LT (meanDifference (offShot, expectedRegion (power, e.powerButton.sprite, 100, 100)), 0.5);
    EXPECT_LT (meanDifference (darkShot, expectedRegion (led, e.clipLedSprite, 0, 64)), 0.5);
    EXPECT_LT (meanDifference (litShot, expectedRegion (led, e.clipLedSprite, 64, 64)), 0.5);
}

TEST (EditorSnapshot, AboutPageCoversThePanelWithTheBackButtonOnTop)
{
    EditorRig rig;
    auto& e = *rig.editor;
    const auto panelShot = snapshot (e);
    e.showAboutPage (true);
    const auto aboutShot = snapshot (e);

    juce::Image expectedPage (juce::Image::ARGB, 1000, 500, true);
    {
        juce::Graphics g (expectedPage);
        // Paints the page alone, without the editor's other children, so the back button is absent
        // from this picture.
        e.aboutPage->paintEntireComponent (g, true);
    }
    // A knob's place now shows the page, and the back button sits over it.
    const auto knob = e.knobs[0].getBounds();
    EXPECT_LT (meanDifference (aboutShot.getClippedImage (knob), expectedPage.getClippedImage (knob)), 0.5);
    EXPECT_GT (meanDifference (aboutShot.getClippedImage (knob), panelShot.getClippedImage (knob)), 2.0);
    const auto back = e.backButton.getBounds();
    // The page alone lacks the button, so a clear difference here shows that the button was
    // painted above the page.
    EXPECT_GT (meanDifference (aboutShot.getClippedImage (back), expectedPage.getClippedImage (back)), 2.0);
}
} // namespace
