#pragma once

#include "processor/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class AboutPage;

// The plug-in window: an amplifier panel painted from bitmaps, eight film-strip knobs and a
// power switch bound to parameters, a clip LED, the options menu and the about page.
//
// Members are public so the tests can reach the controls and drive the callbacks directly;
// only the editor's own operations and the framework's attachments change them.
class MarvokAudioProcessorEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    // Draws a rotary slider as one frame of a vertical film strip; everything else is V4's.
    class KnobLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        explicit KnobLookAndFeel (juce::Image strip);

        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

        juce::Image filmStrip;
    };

    // A button drawn from a sprite of two frames stacked vertically, stretched to its bounds.
    class SpriteToggleButton : public juce::Button
    {
    public:
        SpriteToggleButton (juce::String name, juce::Image spriteImage, int frameWidthInSprite, int frameHeightInSprite,
                            bool firstFrameShowsOn, bool isMomentary);

        // Public so a test can draw each state without a mouse.
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        juce::Image sprite;
        int frameWidth;
        int frameHeight;
        bool firstFrameIsOn;
        bool momentary;
    };

    // The options menu's result ids; 0 is a dismissed menu.
    enum MenuItemId
    {
        aboutItem = 1,
        overdriveItem = 2,
        cabBypassItem = 3,
        tightModeItem = 4,
        noiseGateItem = 5,
        loadCustomIrItem = 6,
        customIrInfoItem = 7,
        windowSizeItem = 8,
        limiterItem = 9,
        firstCabinetItem = 100
    };

    static constexpr int uiTimerIntervalMs = 33;
    static constexpr int clipHoldTicks = 15;
    static constexpr std::array<marvok::params::FloatId, 8> knobParameterIds {
        marvok::params::id::input,  marvok::params::id::drive,    marvok::params::id::bass,  marvok::params::id::mid,
        marvok::params::id::treble, marvok::params::id::presence, marvok::params::id::depth, marvok::params::id::master
    };
    static constexpr std::array<const char*, 4> cabinetDisplayNames { "Vintage Dark", "Modern Mid", "Bright Edge",
                                                                      "Twin Sparkle" };

    explicit MarvokAudioProcessorEditor (MarvokAudioProcessor&);
    ~MarvokAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    void showAboutPage (bool show);
    void setReducedMode (bool reduced);

    // Options menu (OptionsMenu.cpp). The menu is built by its own function so it can be
    // inspected without being shown.
    void showOptionsMenu();
    juce::PopupMenu buildOptionsMenu();
    void handleMenuResult (int itemId);
    void toggleParameter (marvok::params::SwitchId parameterId);
    void openImpulseResponseChooser (juce::Component::SafePointer<MarvokAudioProcessorEditor> safeThis);
    void handleChosenImpulseResponse (const juce::FileChooser&);
    void handleChosenImpulseResponseFile (const juce::File&);

    MarvokAudioProcessor& audioProcessor;
    juce::Image fullBackground;
    juce::Image reducedBackground;
    juce::Image clipLedSprite;
    KnobLookAndFeel knobLookAndFeel;
    juce::LookAndFeel_V4 menuLookAndFeel;
    std::array<juce::Slider, 8> knobs;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, 8> knobAttachments;
    SpriteToggleButton powerButton;
    SpriteToggleButton optionsButton;
    juce::ImageComponent clipLed;
    bool clipLedLit = false;
    int clipHoldRemaining = 0;
    bool reducedMode = false;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> powerAttachment;
    std::unique_ptr<juce::FileChooser> fileChooser;
    juce::TextButton backButton;
    std::unique_ptr<AboutPage> aboutPage;

private:
    void showClipLedFrame (bool lit);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MarvokAudioProcessorEditor)
};
