#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The page the options menu's "About" item shows over the whole editor: title, description,
// logos and a button that opens the maker's video channel. It reads and changes nothing of the
// processor; the editor shows, hides and sizes it and draws the back button over it.
class AboutPage : public juce::Component
{
public:
    AboutPage();

    void paint (juce::Graphics&) override;
    void resized() override;

    // The channel button's click handler; it holds nothing of the page, so a warning box still
    // open when the editor closes refers to nothing that has gone.
    static void openChannelPage();

    juce::Image background;
    juce::Label titleLabel;
    juce::Label descriptionLabel;
    juce::ImageComponent juceLogo;
    juce::ImageComponent middleLogo;
    juce::ImageComponent vstLogo;
    juce::ImageButton channelButton;
    juce::Label channelLabel;
    juce::ImageComponent makerLogo;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPage)
};
