/*
 * Checks the editor window from inside: where its children lie and how they are stacked, how knobs
 * and power switch exchange values with the parameters, and how reduced mode, the About page and
 * the clip LED change the view. Each test opens its own editor on its own processor, so no state
 * passes between tests. Changes that arrive through the message loop are followed by a short pump,
 * while the LED tests call the timer callback directly and never pump, so that they alone decide
 * how many ticks pass.
 */
#include "EditorTestRig.h"
#include "editor/AboutPage.h"
#include "editor/EditorLayout.h"

namespace
{
using marvok::editortest::EditorRig;
using Editor = MarvokAudioProcessorEditor;
using R = juce::Rectangle<int>;

// Left edges of the knobs, by knob index. Full and reduced mode share them and differ only in the
// y position, so the array needs an entry for each knob in the editor.
constexpr int knobX[] { 172, 272, 384, 472, 556, 658, 752, 842 };

// The back button is centred and tied to the bottom edge: at 1000 x 500 it lies at ((1000 - 132) /
// 2, 500 - 82) = (434, 418). It and the About page are checked even while hidden, because the
// layout places them either way.
void expectPanelLayout (const Editor& e, int knobY, R controls, R led, R power)
{
    for (size_t i = 0; i < e.knobs.size(); ++i)
        EXPECT_EQ (e.knobs[i].getBounds(), R (knobX[i], knobY, 56, 56)) << "knob " << i;
    EXPECT_EQ (e.optionsButton.getBounds(), controls);
    EXPECT_EQ (e.clipLed.getBounds(), led);
    EXPECT_EQ (e.powerButton.getBounds(), power);
    EXPECT_EQ (e.aboutPage->getBounds(), e.getLocalBounds());
    EXPECT_EQ (e.backButton.getBounds(), R ((e.getWidth() - 132) / 2, e.getHeight() - 82, 132, 30));
}

// Back to front: a later child is drawn over an earlier one and gets the mouse first. The About
// page therefore has to come after the panel controls it covers, and the back button after the
// page.
std::vector<juce::Component*> childOrder (Editor& e)
{
    std::vector<juce::Component*> order;
    for (auto& knob : e.knobs)
        order.push_back (&knob);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &e.powerButton, &e.optionsButton, &e.clipLed,
                                                                        e.aboutPage.get(), &e.backButton })
        order.push_back (c);
    return order;
}

TEST (EditorWindow, OpensFullWithEveryChildInPlaceAndInOrder)
{
    EditorRig rig;
    auto& e = *rig.editor;
    EXPECT_EQ (e.getWidth(), 1000);
    EXPECT_EQ (e.getHeight(), 500);
    EXPECT_FALSE (e.reducedMode);
    EXPECT_FALSE (e.isResizable());
    EXPECT_FALSE (e.isOpaque());
    expectPanelLayout (e, 422, { 115, 382, 35, 35 }, { 158, 386, 24, 24 }, { 103, 440, 40, 40 });
    EXPECT_EQ (e.backButton.getBounds(), R (434, 418, 132, 30));

    const auto expected = childOrder (e);
    // Stops the test on a wrong count, since the loop below indexes the expected list by the
    // editor's own child count.
    ASSERT_EQ (e.getNumChildComponents(), (int) expected.size());
    for (int i = 0; i < e.getNumChildComponents(); ++i)
        EXPECT_EQ (e.getChildComponent (i), expected[(size_t) i]) << "child " << i;

    EXPECT_FALSE (e.aboutPage->isVisible());
    EXPECT_FALSE (e.backButton.isVisible());
    EXPECT_TRUE (e.clipLed.isVisible());
    EXPECT_TRUE (e.isTimerRunning());
    EXPECT_EQ (e.getTimerInterval(), 33);
    EXPECT_EQ (e.backButton.getButtonText(), "Back to amplifier");
    EXPECT_EQ (e.clipLed.getTooltip(), "Output clipping indicator");
    EXPECT_EQ (e.optionsButton.getTooltip(), "Overdrive, cabinet, gate, tight mode and About");
    EXPECT_EQ (e.backButton.findColour (juce::TextButton::buttonColourId), juce::Colour (0xdd302419));
    EXPECT_EQ (e.backButton.findColour (juce::TextButton::textColourOffId), juce::Colour (0xffffe8bf));
    EXPECT_EQ (e.menuLookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId),
               juce::Colour (0xffe7e7e7));
    EXPECT_EQ (e.menuLookAndFeel.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xffffffff));
}

TEST (EditorWindow, KnobsAndPowerSwitchFollowAndDriveTheirParameters)
{
    EditorRig rig;
    auto& e = *rig.editor;
    for (size_t i = 0; i < e.knobs.size(); ++i)
    {
        auto* parameter = rig.processor.apvts.getParameter (Editor::knobParameterIds[i].text);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (&e.knobs[i].getLookAndFeel(), &e.knobLookAndFeel);
        EXPECT_EQ (e.knobs[i].getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (e.knobs[i].getTextBoxPosition(), juce::Slider::NoTextBox);

        parameter->setValueNotifyingHost (0.25f);
        marvok::editortest::pumpMessages (10);
        // Compares positions along the slider's travel instead of plain values, so the check holds
        // whatever range or skew a parameter has.
        EXPECT_NEAR (e.knobs[i].valueToProportionOfLength (e.knobs[i].getValue()), 0.25, 1.0e-3) << i;

        // The synchronous notification reaches the listeners before setValue returns, so the
        // parameter can be read without a pump.
        e.knobs[i].setValue (e.knobs[i].proportionOfLengthToValue (0.75), juce::sendNotificationSync);
        EXPECT_NEAR (parameter->getValue(), 0.75f, 1.0e-3f) << i;
    }

    EXPECT_TRUE (e.powerButton.getToggleState());
    rig.processor.parameters[marvok::params::id::powerEnabled].setValueNotifyingHost (0.0f);
    marvok::editortest::pumpMessages (10);
    EXPECT_FALSE (e.powerButton.getToggleState());
    // triggerClick only posts a message; the click happens during the pump that follows.
    e.powerButton.triggerClick();
    marvok::editortest::pumpMessages (20);
    EXPECT_GT (rig.processor.getParameterValue (marvok::params::id::powerEnabled), 0.5f);
}

TEST (EditorWindow, ReducedModeMovesTheControlsAndAboutPageKeepsIt)
{
    EditorRig rig;
    auto& e = *rig.editor;

    e.setReducedMode (true);
    EXPECT_EQ (e.getHeight(), 124);
    expectPanelLayout (e, 43, { 115, 10, 35, 35 }, { 158, 15, 24, 24 }, { 103, 62, 40, 40 });

    // The page takes the full 1000 x 500 although the reduced flag stays set. That flag is what
    // brings the height back to 124 when the page closes.
    e.showAboutPage (true);
    EXPECT_TRUE (e.reducedMode);
    EXPECT_EQ (e.getBounds(), R (0, 0, 1000, 500));
    EXPECT_EQ (e.aboutPage->getBounds(), R (0, 0, 1000, 500));
    EXPECT_EQ (e.backButton.getBounds(), R (434, 418, 132, 30));

    e.showAboutPage (false);
    EXPECT_TRUE (e.reducedMode);
    EXPECT_EQ (e.getHeight(), 124);
    expectPanelLayout (e, 43, { 115, 10, 35, 35 }, { 158, 15, 24, 24 }, { 103, 62, 40, 40 });

    e.setReducedMode (false);
    EXPECT_EQ (e.getHeight(), 500);
    expectPanelLayout (e, 422, { 115, 382, 35, 35 }, { 158, 386, 24, 24 }, { 103, 440, 40, 40 });

    // A fresh editor always opens full, whatever the last one showed.
    e.setReducedMode (true);
    // Destroys the old editor first. The assignment alone would build the new one while the old
    // one was still attached to the processor.
    rig.editor.reset();
    rig.editor = std::make_unique<Editor> (rig.processor);
    EXPECT_FALSE (rig.editor->reducedMode);
    EXPECT_EQ (rig.editor->getHeight(), 500);
}

TEST (EditorWindow, AboutPageHidesThePanelControlsAndReordersTheTop)
{
    EditorRig rig;
    auto& e = *rig.editor;
    const auto panelVisible = [&e] (bool visible)
    {
        for (auto& knob : e.knobs)
            EXPECT_EQ (knob.isVisible(), visible);
        EXPECT_EQ (e.powerButton.isVisible(), visible);
        EXPECT_EQ (e.optionsButton.isVisible(), visible);
        EXPECT_EQ (e.aboutPage->isVisible(), !visible);
        EXPECT_EQ (e.backButton.isVisible(), !visible);
        // The LED is never hidden, on the panel or behind the page; only the stacking order covers
        // it.
        EXPECT_TRUE (e.clipLed.isVisible());
    };
    const auto topChild = [&e] { return e.getChildComponent (e.getNumChildComponents() - 1); };

    // The second round shows that closing the page leaves an order from which it can be opened
    // again.
    for (int round = 0; round < 2; ++round)
    {
        e.showAboutPage (true);
        panelVisible (false);
        EXPECT_EQ (topChild(), &e.backButton);
        EXPECT_EQ (e.getHeight(), 500);

        e.backButton.triggerClick();
        marvok::editortest::pumpMessages (20);
        panelVisible (true);
        EXPECT_EQ (topChild(), &e.optionsButton);
        // The about page still lies above the LED, the controls button above the page.
        EXPECT_GT (e.getIndexOfChildComponent (e.aboutPage.get()), e.getIndexOfChildComponent (&e.clipLed));
    }
}

// The sprite holds two 64 x 64 frames one above the other, dark at y = 0 and lit at y = 64.
juce::Image ledFrame (const Editor& e, bool lit)
{
    return e.clipLedSprite.getClippedImage ({ 0, lit ? 64 : 0, 64, 64 });
}

bool showsFrame (const Editor& e, bool lit)
{
    return marvok::editortest::meanDifference (e.clipLed.getImage(), ledFrame (e, lit)) == 0.0;
}

TEST (EditorWindow, ClipLedHoldsFifteenTicksAfterTheLastClip)
{
    EditorRig rig;
    auto& e = *rig.editor;
    // If both frames looked alike, showsFrame would accept either one and the checks below would
    // mean nothing.
    ASSERT_GT (marvok::editortest::meanDifference (ledFrame (e, true), ledFrame (e, false)), 1.0);
    EXPECT_TRUE (showsFrame (e, false));
    EXPECT_EQ (e.clipLed.getImagePlacement(), juce::RectanglePlacement (juce::RectanglePlacement::centred));

    // Clipping seen on every tick: lit once, the image never replaced while held.
    rig.processor.outputClipped = true;
    e.timerCallback();
    EXPECT_TRUE (e.clipLedLit);
    EXPECT_EQ (e.clipHoldRemaining, 15);
    EXPECT_FALSE (rig.processor.outputClipped.load());
    EXPECT_TRUE (showsFrame (e, true));
    const auto litImage = e.clipLed.getImage();
    for (int tick = 0; tick < 10; ++tick)
    {
        rig.processor.outputClipped = true;
        e.timerCallback();
        // Image equality in JUCE means the same shared pixel data, not equal pixels, so setting a
        // new copy of the lit frame on each tick would fail here.
        EXPECT_EQ (e.clipLed.getImage(), litImage);
    }

    // The last clip left the hold at 15. Tick 1 takes it to 14, tick 14 to 1 with the LED still
    // lit, and tick 15 to 0, which turns it dark.
    for (int tick = 1; tick <= 15; ++tick)
    {
        e.timerCallback();
        EXPECT_EQ (e.clipLedLit, tick < 15) << "tick " << tick;
        EXPECT_EQ (e.clipHoldRemaining, 15 - tick);
    }
    EXPECT_TRUE (showsFrame (e, false));
    const auto darkImage = e.clipLed.getImage();
    e.timerCallback();
    EXPECT_EQ (e.clipHoldRemaining, 0);
    EXPECT_EQ (e.clipLed.getImage(), darkImage);
}

TEST (EditorWindow, ClipRaisedWithoutEditorLightsTheFirstTickEvenBehindTheAboutPage)
{
    MarvokAudioProcessor processor;
    // Raised before an editor exists, the flag waits in the processor until the first timer tick
    // picks it up.
    processor.outputClipped = true;
    Editor e (processor);
    e.showAboutPage (true);
    EXPECT_FALSE (e.clipLedLit);
    e.timerCallback();
    EXPECT_TRUE (e.clipLedLit);
    // The first tick set the hold to 15, so 14 more leave 1 and the LED is still lit when the page
    // closes. The next tick ends it.
    for (int tick = 0; tick < 14; ++tick)
        e.timerCallback();
    e.showAboutPage (false);
    EXPECT_TRUE (e.clipLedLit);
    e.timerCallback();
    EXPECT_FALSE (e.clipLedLit);
}

TEST (EditorWindow, NullImagesFallBackToFlatColourAndEmptyControls)
{
    EditorRig rig;
    auto& e = *rig.editor;
    e.fullBackground = {};
    e.reducedBackground = {};
    for (bool reduced : { false, true })
    {
        e.setReducedMode (reduced);
        // The canvas starts out transparent, so a pixel that paint leaves untouched can't pass for
        // the flat colour.
        juce::Image canvas (juce::Image::ARGB, e.getWidth(), e.getHeight(), true);
        {
            // The inner scope ends the Graphics object, and with it any pending drawing, before
            // pixels are read.
            juce::Graphics g (canvas);
            e.paint (g);
        }
        // Opposite corners and an inner point. The y of 60 lies inside both heights, 500 and 124.
        const juce::Point<int> probes[] { { 0, 0 }, { 999, e.getHeight() - 1 }, { 500, 60 } };
        for (auto p : probes)
            EXPECT_EQ (canvas.getPixelAt (p.x, p.y), juce::Colour (0xff171513)) << reduced;
    }
}
} // namespace
