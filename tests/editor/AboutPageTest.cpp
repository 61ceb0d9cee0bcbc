/*
 * Checks the about page's child layout, texts, button opacity and painted pixels without opening a
 * window. Each test builds its own page and sizes it before looking at anything, because the
 * rendered canvas takes the page's size. One helper paints the page into an off-screen image;
 * another compares the children's places and runs at two page sizes. The expected backdrop is
 * drawn from the page's own image, so the pixel tests prove scaling and placement, not what the
 * artwork shows.
 */
#include "EditorTestRig.h"
#include "editor/AboutPage.h"
#include "editor/BitmapControls.h"
#include "processor/ResourceTable.h"

namespace
{
using R = juce::Rectangle<int>;

// Paints the page and its children straight into a transparent canvas of the page's size, so the
// page must have been sized before the call.
juce::Image render (AboutPage& page)
{
    juce::Image canvas (juce::Image::ARGB, page.getWidth(), page.getHeight(), true);
    juce::Graphics g (canvas);
    page.paintEntireComponent (g, true);
    return canvas;
}

// The bounds are fixed numbers, not fractions of the page's size, so passing at both 1000 x 500
// and 1200 x 700 shows that the children do not scale.
void expectChildBounds (AboutPage& page)
{
    EXPECT_EQ (page.titleLabel.getBounds(), R (155, 125, 475, 36));
    EXPECT_EQ (page.descriptionLabel.getBounds(), R (155, 170, 465, 125));
    EXPECT_EQ (page.juceLogo.getBounds(), R (155, 300, 36, 36));
    EXPECT_EQ (page.middleLogo.getBounds(), R (198, 300, 36, 36));
    EXPECT_EQ (page.vstLogo.getBounds(), R (241, 300, 48, 36));
    EXPECT_EQ (page.channelButton.getBounds(), R (655, 172, 82, 58));
    EXPECT_EQ (page.channelLabel.getBounds(), R (635, 232, 122, 24));
    EXPECT_EQ (page.makerLogo.getBounds(), R (632, 275, 128, 72));
}

TEST (AboutPage, ChildrenTextsAndOrder)
{
    AboutPage page;
    page.setSize (1000, 500);
    expectChildBounds (page);

    // Listed from back to front: JUCE paints child 0 first.
    const juce::Component* order[] { &page.titleLabel, &page.descriptionLabel, &page.juceLogo,     &page.middleLogo,
                                     &page.vstLogo,    &page.channelButton,    &page.channelLabel, &page.makerLogo };
    // Checked before the loop, so a ninth child fails even when the first eight are in order.
    ASSERT_EQ (page.getNumChildComponents(), 8);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (page.getChildComponent (i), order[i]);
        EXPECT_TRUE (order[i]->isVisible());
    }

    EXPECT_EQ (page.titleLabel.getText(), "Marvok 904R Guitar Amplifier - Version 1.1");
    EXPECT_TRUE (page.descriptionLabel.getText().startsWith ("A virtual guitar amplifier featuring multi-stage"));
    EXPECT_TRUE (page.descriptionLabel.getText().endsWith ("input peaks should reach about -12 to -6 dBFS."));
    EXPECT_EQ (page.channelLabel.getText(), "Our YouTube");
    EXPECT_EQ (page.channelButton.getTooltip(), "Visit the Brintoval YouTube channel");

    EXPECT_FLOAT_EQ (page.titleLabel.getFont().getHeight(), 22.0f);
    EXPECT_TRUE (page.titleLabel.getFont().isBold());
    EXPECT_FLOAT_EQ (page.descriptionLabel.getFont().getHeight(), 14.0f);
    EXPECT_FALSE (page.descriptionLabel.getFont().isBold());
    EXPECT_FLOAT_EQ (page.channelLabel.getFont().getHeight(), 13.0f);
    EXPECT_TRUE (page.channelLabel.getFont().isBold());
    EXPECT_EQ (page.titleLabel.getJustificationType(), juce::Justification (juce::Justification::centredLeft));
    EXPECT_EQ (page.descriptionLabel.getJustificationType(), juce::Justification (juce::Justification::topLeft));
    EXPECT_EQ (page.channelLabel.getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_EQ (page.titleLabel.findColour (juce::Label::textColourId), juce::Colour (0xffffe8bf));
    EXPECT_EQ (page.descriptionLabel.findColour (juce::Label::textColourId), juce::Colour (0xfff1e4ce));
    EXPECT_EQ (page.channelLabel.findColour (juce::Label::textColourId), juce::Colour (0xffffe8bf));

    // A logo larger than its box shrinks to fit and a smaller one keeps its size: in the 48 x 36
    // box a 96 x 72 image would be halved, while a 24 x 18 one would stay centred with 12 pixels
    // free at left and right.
    const auto reduceOnly =
        juce::RectanglePlacement (juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
    for (auto* logo : { &page.juceLogo, &page.middleLogo, &page.vstLogo, &page.makerLogo })
    {
        EXPECT_EQ (logo->getImagePlacement(), reduceOnly);
        EXPECT_TRUE (logo->getImage().isValid());
    }
}

TEST (AboutPage, ChannelButtonImagesAndWholeRectangleHits)
{
    AboutPage page;
    page.setSize (1000, 500);
    auto& button = page.channelButton;
    EXPECT_TRUE (button.getNormalImage().isValid());
    // Image equality compares the shared pixel data, not the colours, so separately decoded copies
    // would fail here.
    EXPECT_EQ (button.getNormalImage(), button.getOverImage());
    EXPECT_EQ (button.getNormalImage(), button.getDownImage());
    // A transparent corner of the logo still belongs to the button.
    EXPECT_TRUE (static_cast<juce::Component&> (button).hitTest (0, 0));
    EXPECT_TRUE (static_cast<juce::Component&> (button).hitTest (81, 57));
    EXPECT_EQ (button.getWidth(), 82);

    // The logo's most opaque pixel shows each state's opacity.
    const auto peakAlpha = [&button] (juce::Button::ButtonState state)
    {
        button.setState (state);
        juce::Image canvas (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        {
            juce::Graphics g (canvas);
            button.paintEntireComponent (g, true);
        }
        // The canvas starts transparent, so the peak is the opacity applied to an opaque pixel. An
        // opacity of 0.85 gives an alpha near 217, and 217 / 255 is 0.851; the tolerance of 0.01
        // allows about two levels of rounding.
        int peak = 0;
        for (int y = 0; y < canvas.getHeight(); ++y)
            for (int x = 0; x < canvas.getWidth(); ++x)
                peak = std::max (peak, (int) canvas.getPixelAt (x, y).getAlpha());
        return peak / 255.0;
    };
    EXPECT_NEAR (peakAlpha (juce::Button::buttonNormal), 1.0, 0.01);
    EXPECT_NEAR (peakAlpha (juce::Button::buttonOver), 0.85, 0.01);
    EXPECT_NEAR (peakAlpha (juce::Button::buttonDown), 0.7, 0.01);
}

TEST (AboutPage, PaintsTheHalvedBackdropAndThePanelAtFixedPositions)
{
    AboutPage page;
    page.setSize (1000, 500);
    const auto canvas = render (page);

    // Outside the panel the picture is the backdrop halved.
    juce::Image expected (juce::Image::ARGB, 1000, 500, true);
    {
        juce::Graphics g (expected);
        g.drawImage (page.background, expected.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    }
    // These four strips leave out the panel, x 120 to 879 and y 100 to 379, where its fill would
    // spoil the comparison.
    const R outsidePanel[] { { 0, 0, 1000, 100 }, { 0, 380, 1000, 120 }, { 0, 100, 120, 280 }, { 880, 100, 120, 280 } };
    for (auto r : outsidePanel)
        EXPECT_LT (marvok::editortest::meanDifference (canvas.getClippedImage (r), expected.getClippedImage (r)), 0.5);

    // Inside, the translucent dark fill darkens the backdrop.
    const auto inside = canvas.getPixelAt (500, 360), backdrop = expected.getPixelAt (500, 360);
    // Row 360 lies below the lowest child, which ends at 275 + 72 = 347, and above the panel's end
    // at 380, so no child covers this pixel.
    EXPECT_LT (inside.getBrightness(), backdrop.getBrightness());

    // Another size: the backdrop stretches, the children keep their places.
    page.setSize (1200, 700);
    expectChildBounds (page);
}

TEST (AboutPage, MissingBackdropGivesPlainFillUnderThePanel)
{
    AboutPage page;
    page.background = {};
    page.setSize (1000, 500);
    const auto canvas = render (page);
    EXPECT_EQ (canvas.getPixelAt (10, 10), juce::Colour (0xff30271f));
    EXPECT_EQ (canvas.getPixelAt (990, 490), juce::Colour (0xff30271f));
    // 0x990c0906 over 0xff30271f, away from the children.
    const auto panel = juce::Colour (0xff30271f).overlaidWith (juce::Colour (0x990c0906));
    const auto p = canvas.getPixelAt (800, 360);
    // An alpha of 0x99 is 0.6, so red is about 0.6 x 12 + 0.4 x 48 = 26.4. One level of difference
    // is allowed because blending rounds.
    EXPECT_NEAR (p.getRed(), panel.getRed(), 1);
    EXPECT_NEAR (p.getGreen(), panel.getGreen(), 1);
    EXPECT_NEAR (p.getBlue(), panel.getBlue(), 1);
}
} // namespace
