/*
 * Builds and draws the about page. The constructor loads the embedded images, sets up the labels,
 * logos and channel button and makes them visible children; resized then places them from the
 * layout constants. paint draws only the background and the translucent panel, and the children
 * appear on top because JUCE paints a component before its children. A click on the button goes to
 * a static handler that opens the channel address or, failing that, shows it in a message box.
 */
#include "editor/AboutPage.h"
#include "editor/BitmapControls.h"
#include "editor/EditorLayout.h"
#include "processor/ResourceTable.h"

namespace
{
namespace res = marvok::resources;

const juce::Colour titleColour { 0xffffe8bf };
const juce::Colour descriptionColour { 0xfff1e4ce };
const juce::Colour missingBackgroundColour { 0xff30271f };
// Colours are ARGB, so the alpha 0x99 (153 of 255) makes the panel 60% opaque and lets the
// background show through beneath the text.
const juce::Colour panelFillColour { 0x990c0906 };
const juce::Colour panelOutlineColour { 0x99d1a85d };

constexpr const char* titleText = "Marvok 904R Guitar Amplifier - Version 1.1";
constexpr const char* descriptionText =
    "A virtual guitar amplifier featuring multi-stage asymmetric overdrive, flexible tone shaping, and a choice of "
    "Clean, Tight, or Heavy modes. It includes built-in overdrive, a threshold-based noise gate, adjustable Presence "
    "and Depth controls, and supports 2x/4x/8x oversampling. For a healthy real-guitar level, input peaks should "
    "reach about -12 to -6 dBFS.";

void configureLabel (juce::Label& label, const juce::String& text, juce::Font font, juce::Justification justification,
                     juce::Colour colour)
{
    // Sets the text without calling the label's listeners, since this is setup and not an edit.
    label.setText (text, juce::dontSendNotification);
    label.setFont (font);
    label.setJustificationType (justification);
    label.setColour (juce::Label::textColourId, colour);
}

void configureLogo (juce::ImageComponent& logo, const char* resourceName)
{
    // A logo larger than its bounds is shrunk with its proportions kept; a smaller one is centred
    // at its own size, as enlarging is ruled out.
    logo.setImage (loadBinaryImage (resourceName),
                   juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
}
} // namespace

AboutPage::AboutPage()
{
    // May come back invalid if the data cannot be decoded; paint tests for that and fills with a
    // plain colour instead.
    background = loadBinaryImage (res::aboutBackground);

    configureLabel (titleLabel, titleText, juce::Font (22.0f, juce::Font::bold), juce::Justification::centredLeft,
                    titleColour);
    addAndMakeVisible (titleLabel);

    configureLabel (descriptionLabel, descriptionText, juce::Font (14.0f, juce::Font::plain),
                    juce::Justification::topLeft, descriptionColour);
    addAndMakeVisible (descriptionLabel);

    configureLogo (juceLogo, res::jucelogo);
    addAndMakeVisible (juceLogo);
    configureLogo (middleLogo, res::clogo);
    addAndMakeVisible (middleLogo);
    configureLogo (vstLogo, res::vstlogo);
    addAndMakeVisible (vstLogo);

    // One image serves all three button states. They differ only in opacity: 1.0 at rest, 0.85
    // under the mouse and 0.7 while pressed.
    const auto youtube = loadBinaryImage (res::youtubelogo);
    const juce::Colour noOverlay { 0x00000000 };
    // The first false keeps the button from resizing itself to the image, as resized gives it its
    // bounds; the two true values rescale the image and keep its proportions. The overlay is fully
    // transparent, so nothing is tinted, and the final 0.0f makes the whole image area clickable,
    // see-through pixels included.
    channelButton.setImages (false, true, true, youtube, 1.0f, noOverlay, youtube, 0.85f, noOverlay, youtube, 0.7f,
                             noOverlay, 0.0f);
    channelButton.setTooltip ("Visit the Brintoval YouTube channel");
    channelButton.onClick = openChannelPage;
    addAndMakeVisible (channelButton);

    configureLabel (channelLabel, "Our YouTube", juce::Font (13.0f, juce::Font::bold), juce::Justification::centred,
                    titleColour);
    addAndMakeVisible (channelLabel);

    configureLogo (makerLogo, res::makerLogo);
    addAndMakeVisible (makerLogo);
}

// The rectangles do not depend on the page's current size, so a new child needs its own layout
// entry and a line here; without bounds it would stay empty and unseen.
void AboutPage::resized()
{
    namespace about = marvok::layout::about;
    using marvok::layout::toRectangle;
    titleLabel.setBounds (toRectangle (about::title));
    descriptionLabel.setBounds (toRectangle (about::description));
    juceLogo.setBounds (toRectangle (about::juceLogo));
    middleLogo.setBounds (toRectangle (about::middleLogo));
    vstLogo.setBounds (toRectangle (about::vstLogo));
    channelButton.setBounds (toRectangle (about::channelButton));
    channelLabel.setBounds (toRectangle (about::channelLabel));
    makerLogo.setBounds (toRectangle (about::makerLogo));
}

void AboutPage::paint (juce::Graphics& g)
{
    // Stretching ignores the image's proportions, so the background covers the whole page whatever
    // its shape.
    if (background.isValid())
        g.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    else
        g.fillAll (missingBackgroundColour);

    namespace about = marvok::layout::about;
    const auto panel = marvok::layout::toRectangle (about::panel).toFloat();
    g.setColour (panelFillColour);
    g.fillRoundedRectangle (panel, about::panelCornerSize);
    // The outline goes on after the fill, which would otherwise cover the inner half of its
    // one-pixel line.
    g.setColour (panelOutlineColour);
    g.drawRoundedRectangle (panel, about::panelCornerSize, 1.0f);
}

void AboutPage::openChannelPage()
{
    const juce::String address { MARVOK_CHANNEL_URL };
    if (juce::URL (address).launchInDefaultBrowser())
        return;

    // The asynchronous box returns at once and leaves the message thread running; it spells out
    // the address so that the user can still open it by hand.
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Could not open YouTube",
                                            "Open " + address + " in your browser.");
}
