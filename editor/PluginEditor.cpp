/*
 * Builds the amplifier window and keeps it in step with the processor. The constructor decodes the
 * bitmaps, ties the knobs and power switch to their parameters through attachments, and then sets
 * the size, which triggers the first layout. After that a timer polls the processor for clipping
 * and drives the LED, while button callbacks open the menu or switch pages. The reducedMode flag
 * is shared state: painting, layout and the about page read it, so it must be up to date before
 * the window is resized.
 */
#include "editor/PluginEditor.h"
#include "editor/AboutPage.h"
#include "editor/BitmapControls.h"
#include "editor/EditorLayout.h"
#include "processor/ResourceTable.h"

namespace
{
namespace res = marvok::resources;
namespace layout = marvok::layout;

// Fills the window when the background bitmap could not be decoded.
const juce::Colour missingBackgroundColour { 0xff171513 };

// Replaces the V4 menu colours with black on white. It is applied to menuLookAndFeel, which
// buildOptionsMenu hands to each menu.
void setMenuColours (juce::LookAndFeel& lookAndFeel)
{
    lookAndFeel.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xffffffff));
    lookAndFeel.setColour (juce::PopupMenu::textColourId, juce::Colour (0xff000000));
    lookAndFeel.setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xff000000));
    lookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xffe7e7e7));
    lookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xff000000));
}

void setBackButtonColours (juce::TextButton& button)
{
    // The alpha of 0xdd leaves the button about 87% opaque, so a little of the page shows through.
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xdd302419));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff5b4325));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffffe8bf));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffffe8bf));
}
} // namespace

// The two flags at the end of each sprite button say whether the first frame means on and whether
// the button is momentary. The power switch and the options button pass opposite values for both.
MarvokAudioProcessorEditor::MarvokAudioProcessorEditor (MarvokAudioProcessor& p) :
    juce::AudioProcessorEditor (p),
    audioProcessor (p),
    fullBackground (loadBinaryImage (res::fullBackground)),
    reducedBackground (loadBinaryImage (res::reducedBackground)),
    clipLedSprite (loadBinaryImage (res::clipLed)),
    knobLookAndFeel (loadBinaryImage (res::knobStrip)),
    powerButton ("Power", loadBinaryImage (res::powerSwitch), res::powerSwitchFrame.width, res::powerSwitchFrame.height,
                 true, false),
    optionsButton ("Controls", loadBinaryImage (res::optionsButton), res::optionsButtonFrame.width,
                   res::optionsButtonFrame.height, false, true)
{
    setMenuColours (menuLookAndFeel);

    // One index links a knob, its parameter in knobParameterIds and its place in knobCentreX. Knob
    // 3, for instance, is mid, centred at x 500, so the arrays must be reordered together.
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        auto& knob = knobs[i];
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knob.setLookAndFeel (&knobLookAndFeel);
        addAndMakeVisible (knob);
        // The attachment listens to the slider and must be destroyed before it. The header ensures
        // this by declaring knobAttachments after knobs.
        knobAttachments[i] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            audioProcessor.apvts, knobParameterIds[i].text, knob);
    }

    addAndMakeVisible (powerButton);
    addAndMakeVisible (optionsButton);

    // timerCallback swaps the image only when the state changes, so without this call the LED
    // would stay blank until the first clip.
    showClipLedFrame (false);
    clipLed.setTooltip ("Output clipping indicator");
    addAndMakeVisible (clipLed);

    powerAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        audioProcessor.apvts, marvok::params::id::powerEnabled.text, powerButton);

    optionsButton.setTooltip ("Overdrive, cabinet, gate, tight mode and About");
    optionsButton.onClick = [this] { showOptionsMenu(); };

    aboutPage = std::make_unique<AboutPage>();
    // Children added later lie in front, so the page covers the panel controls and the back
    // button, added next, lies above the page.
    addAndMakeVisible (*aboutPage);
    aboutPage->setVisible (false);

    backButton.setButtonText ("Back to amplifier");
    setBackButtonColours (backButton);
    addAndMakeVisible (backButton);
    backButton.setVisible (false);
    backButton.onClick = [this] { showAboutPage (false); };

    // Must come after aboutPage is created: setSize calls resized at once, and resized
    // dereferences that pointer.
    setSize (layout::editorWidth, layout::fullEditorHeight);
    startTimer (uiTimerIntervalMs);
}

MarvokAudioProcessorEditor::~MarvokAudioProcessorEditor()
{
    // A look-and-feel must not be destroyed while a component still refers to it.
    for (auto& knob : knobs)
        knob.setLookAndFeel (nullptr);
}

void MarvokAudioProcessorEditor::paint (juce::Graphics& g)
{
    const auto& background = reducedMode ? reducedBackground : fullBackground;
    if (!background.isValid())
    {
        g.fillAll (missingBackgroundColour);
        return;
    }
    g.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void MarvokAudioProcessorEditor::resized()
{
    // Both layouts share their x positions. In the full panel knob 0 gets x 200 - 56 / 2 = 172 and
    // y 422; in the reduced one only y changes, to 43.
    const auto& panel = reducedMode ? layout::reducedPanel : layout::fullPanel;

    for (size_t i = 0; i < knobs.size(); ++i)
        knobs[i].setBounds (layout::knobBounds (panel, i));
    optionsButton.setBounds (layout::toRectangle (panel.optionsButton));
    clipLed.setBounds (layout::toRectangle (panel.clipLed));
    powerButton.setBounds (layout::toRectangle (panel.powerButton));
    aboutPage->setBounds (getLocalBounds());
    // Measured from the current size: at 1000 by 500 the button sits at x 434, y 418.
    backButton.setBounds (layout::backButtonBounds (getWidth(), getHeight()));
}

void MarvokAudioProcessorEditor::timerCallback()
{
    // A new clip restarts the hold at 15 ticks. At 33 ms a tick, the LED goes dark about half a
    // second after the last clip.
    if (audioProcessor.consumeClipFlag())
        clipHoldRemaining = clipHoldTicks;
    else if (clipHoldRemaining > 0)
        --clipHoldRemaining;

    const auto lit = clipHoldRemaining > 0;
    if (lit != clipLedLit)
    {
        clipLedLit = lit;
        showClipLedFrame (lit);
    }
}

// The sprite stacks the dark frame above the lit one, so the lit frame starts one frame height
// down.
void MarvokAudioProcessorEditor::showClipLedFrame (bool lit)
{
    clipLed.setImage (clipLedSprite.getClippedImage (
                          { 0, lit ? res::clipLedFrame.height : 0, res::clipLedFrame.width, res::clipLedFrame.height }),
                      juce::RectanglePlacement::centred);
}

void MarvokAudioProcessorEditor::showAboutPage (bool show)
{
    // The page needs the full height. reducedMode is left set, so that closing the page knows to
    // shrink the window again.
    if (show && reducedMode)
        setSize (layout::editorWidth, layout::fullEditorHeight);

    for (auto& knob : knobs)
        knob.setVisible (!show);
    powerButton.setVisible (!show);
    optionsButton.setVisible (!show);

    aboutPage->setVisible (show);
    backButton.setVisible (show);

    if (show)
    {
        // False raises the button without giving it keyboard focus.
        backButton.toFront (false);
        return;
    }
    if (reducedMode)
        setSize (layout::editorWidth, layout::reducedEditorHeight);
    optionsButton.toFront (false);
}

void MarvokAudioProcessorEditor::setReducedMode (bool reduced)
{
    // Set before setSize, because resized runs inside that call and picks the panel layout from
    // this flag.
    reducedMode = reduced;
    setSize (layout::editorWidth, reduced ? layout::reducedEditorHeight : layout::fullEditorHeight);
}

// The processor's editor, defined here so that the processor's own files need no editor header.
juce::AudioProcessorEditor* MarvokAudioProcessor::createEditor() { return new MarvokAudioProcessorEditor (*this); }
