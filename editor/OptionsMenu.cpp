// The options menu behind the controls button and the custom impulse-response chooser.
#include "editor/PluginEditor.h"

#include <cmath>

namespace
{
// One on/off entry of the menu. The same row serves both directions: buildOptionsMenu reads the
// parameter for the tick, and handleMenuResult finds the row by id to flip it. A new switch
// therefore needs an unused id in MenuItemId and a row here.
struct SwitchItem
{
    int id;
    const char* text;
    marvok::params::SwitchId parameterId;
};

// In display order; the limiter's id is out of sequence because it joined the menu last.
constexpr std::array<SwitchItem, 5> switchItems { {
    { MarvokAudioProcessorEditor::overdriveItem, "Overdrive", marvok::params::id::pedalEnabled },
    { MarvokAudioProcessorEditor::cabBypassItem, "Cab Bypass", marvok::params::id::cabBypass },
    { MarvokAudioProcessorEditor::tightModeItem, "Tight Mode", marvok::params::id::tightMode },
    { MarvokAudioProcessorEditor::noiseGateItem, "Noise Gate", marvok::params::id::gateEnabled },
    { MarvokAudioProcessorEditor::limiterItem, "Output Limiter", marvok::params::id::limiterEnabled },
} };

// An int, so it can be added to and compared with item ids. Four names take ids 100 to 103, so the
// other menu ids must stay out of that range.
constexpr int cabinetCount = (int) MarvokAudioProcessorEditor::cabinetDisplayNames.size();
} // namespace

// The ticks are a snapshot of the parameters and state at the time of the call, so showOptionsMenu
// builds a new menu for each showing.
juce::PopupMenu MarvokAudioProcessorEditor::buildOptionsMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLookAndFeel);

    const auto& amp = audioProcessor;
    const auto addToggleItem =
        [&menu, &amp] (int itemId, const juce::String& text, marvok::params::SwitchId parameterId)
    { menu.addItem (itemId, text, true, amp.getParameterValue (parameterId) > 0.5f); };

    menu.addItem (aboutItem, "About", true, false);
    for (const auto& item : switchItems)
        addToggleItem (item.id, item.text, item.parameterId);
    menu.addSeparator();

    // The parameter value is a float, so it is rounded, not truncated: 1.9999 gives index 2, not
    // 1.
    const auto cabinetIndex = (int) std::round (amp.getParameterValue (marvok::params::id::cabinet));
    const auto customPath = audioProcessor.apvts.state.getProperty (marvok::CabinetSelector::pathProperty).toString();

    // A stored custom path takes the tick away from the built-in cabinets, whatever index the
    // cabinet parameter still holds.
    for (int i = 0; i < cabinetCount; ++i)
        menu.addItem (firstCabinetItem + i, juce::String ("Cabinet: ") + cabinetDisplayNames[(size_t) i], true,
                      customPath.isEmpty() && cabinetIndex == i);
    menu.addSeparator();

    menu.addItem (loadCustomIrItem, "Load custom IR...", true, false);
    // Disabled and ticked: this line only shows which file is stored. It cannot be chosen, so
    // handleMenuResult has no case for its id.
    if (customPath.isNotEmpty())
        menu.addItem (customIrInfoItem, "Using custom IR: " + juce::File (customPath).getFileName(), false, true);
    menu.addSeparator();

    menu.addItem (windowSizeItem, reducedMode ? "Restore full window" : "Reduce window", true, false);
    return menu;
}

void MarvokAudioProcessorEditor::showOptionsMenu()
{
    auto menu = buildOptionsMenu();
    // The menu call returns before a choice is made, and the editor can be deleted while the menu
    // is open. The safe pointer then reads null and the choice is dropped, where a plain captured
    // this would dangle.
    juce::Component::SafePointer<MarvokAudioProcessorEditor> safeThis (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&optionsButton),
                        juce::ModalCallbackFunction::create (
                            [safeThis] (int itemId)
                            {
                                if (safeThis != nullptr)
                                    safeThis->handleMenuResult (itemId);
                            }));
}

// A dismissed menu gives 0, which matches no branch, so nothing changes.
void MarvokAudioProcessorEditor::handleMenuResult (int itemId)
{
    // The cabinets share one id range, and the offset is the cabinet index: 102 selects index 2,
    // "Bright Edge".
    if (itemId >= firstCabinetItem && itemId < firstCabinetItem + cabinetCount)
    {
        audioProcessor.cabinetSelector.selectBuiltInCabinet (itemId - firstCabinetItem);
        return;
    }

    for (const auto& item : switchItems)
        if (item.id == itemId)
        {
            toggleParameter (item.parameterId);
            return;
        }

    if (itemId == aboutItem)
        showAboutPage (true);
    else if (itemId == loadCustomIrItem)
        openImpulseResponseChooser (this);
    else if (itemId == windowSizeItem)
        setReducedMode (!reducedMode);
}

// Works on the normalised value, where off is 0 and on is 1: 0.5 or less becomes 1, anything above
// becomes 0. The notifying setter is used so that the host learns of the change.
void MarvokAudioProcessorEditor::toggleParameter (marvok::params::SwitchId parameterId)
{
    juce::AudioProcessorParameter& parameter = audioProcessor.parameters[parameterId];
    parameter.setValueNotifyingHost (parameter.getValue() > 0.5f ? 0.0f : 1.0f);
}

void MarvokAudioProcessorEditor::openImpulseResponseChooser (
    juce::Component::SafePointer<MarvokAudioProcessorEditor> safeThis)
{
    // Held in a member because launchAsync returns at once and the chooser must live until its
    // callback runs. Assigning a new one destroys any earlier chooser.
    fileChooser = std::make_unique<juce::FileChooser> ("Load custom impulse response", juce::File(), "*.wav", true,
                                                       false, nullptr);
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [safeThis] (const juce::FileChooser& chooser)
                              {
                                  if (safeThis != nullptr)
                                      safeThis->handleChosenImpulseResponse (chooser);
                              });
}

void MarvokAudioProcessorEditor::handleChosenImpulseResponse (const juce::FileChooser& chooser)
{
    handleChosenImpulseResponseFile (chooser.getResult());
}

void MarvokAudioProcessorEditor::handleChosenImpulseResponseFile (const juce::File& file)
{
    // A cancelled dialog yields an empty File. That is not a failure, so it ends here without a
    // warning.
    if (file == juce::File())
        return;

    // The user impulse-response fuzz target checks that a refused file leaves the selection and
    // the stored path as they were, so a refusal needs only the message below.
    if (audioProcessor.cabinetSelector.loadCustomImpulseResponse (file))
        return;

    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Could not load impulse response",
                                            "Choose a valid WAV impulse response.");
}
