/*
 * Checks the options menu in two halves: the rows it would show, read from a freshly built menu,
 * and what each result id does when handed straight to the editor's handler. Most tests therefore
 * never open a menu on screen, and compare the rows, the parameters or the processor's saved state
 * before and after. The file chooser tests share a fixture with a scratch folder and dismiss
 * leftover alerts at the end. The last tests open a real chooser or menu and destroy the editor
 * under it.
 */
#include "EditorTestRig.h"
#include "support/ProcessorTestHelpers.h"

using marvok::test::setPlain;
namespace id = marvok::params::id;

namespace
{
using marvok::editortest::EditorRig;
using Editor = MarvokAudioProcessorEditor;

struct Row
{
    int id;
    juce::String text;
    bool enabled, ticked;
    bool operator== (const Row& o) const
    {
        return id == o.id && text == o.text && enabled == o.enabled && ticked == o.ticked;
    }
};

// GoogleTest uses this to print rows when a comparison fails. The row { 2, "Overdrive", true, true
// } comes out as: 2 "Overdrive" ticked.
std::ostream& operator<< (std::ostream& s, const Row& r)
{
    return s << (r.id == 0 ? juce::String ("separator")
                           : juce::String (r.id) + " \"" + r.text + "\"" + (r.enabled ? "" : " disabled")
                                 + (r.ticked ? " ticked" : ""))
                    .toStdString();
}

const Row separator { 0, {}, true, false };

// The menu's rows, a separator as id 0.
std::vector<Row> menuRows (Editor& e)
{
    std::vector<Row> rows;
    // Kept in a local because the iterator walks this menu and doesn't own it.
    auto menu = e.buildOptionsMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // Every separator becomes the same constant row, so whatever else its item holds plays no
        // part in the comparison.
        rows.push_back (item.isSeparator ? separator : Row { item.itemID, item.text, item.isEnabled, item.isTicked });
    }
    return rows;
}

// The switches are in row order: overdrive, cab bypass, tight mode, gate, limiter. Ids don't
// follow the rows, as the limiter has 9 but stands before the cabinets. Cabinet ids are 100 plus
// the index, and a tickedCabinet of -1 ticks none of them, as is expected while a custom file is
// in use.
std::vector<Row> expectedRows (std::array<bool, 5> switches, int tickedCabinet, const juce::String& customFile,
                               bool reduced)
{
    std::vector<Row> rows { { 1, "About", true, false },
                            { 2, "Overdrive", true, switches[0] },
                            { 3, "Cab Bypass", true, switches[1] },
                            { 4, "Tight Mode", true, switches[2] },
                            { 5, "Noise Gate", true, switches[3] },
                            { 9, "Output Limiter", true, switches[4] },
                            separator,
                            { 100, "Cabinet: Vintage Dark", true, tickedCabinet == 0 },
                            { 101, "Cabinet: Modern Mid", true, tickedCabinet == 1 },
                            { 102, "Cabinet: Bright Edge", true, tickedCabinet == 2 },
                            { 103, "Cabinet: Twin Sparkle", true, tickedCabinet == 3 },
                            separator,
                            { 6, "Load custom IR...", true, false } };
    // The custom file row is there only while a file is in use. It is disabled because it just
    // informs, so id 7 is not a choice the user can make.
    if (customFile.isNotEmpty())
        rows.push_back ({ 7, "Using custom IR: " + customFile, false, true });
    rows.push_back (separator);
    rows.push_back ({ 8, reduced ? "Restore full window" : "Reduce window", true, false });
    return rows;
}

// Switches are held as floats, so the halfway point separates off from on.
bool isOn (const MarvokAudioProcessor& p, marvok::params::ParameterId id) { return p.getParameterValue (id) > 0.5f; }

TEST (OptionsMenu, DefaultsTickTheOnSwitchesAndModernMid)
{
    EditorRig rig;
    EXPECT_EQ (menuRows (*rig.editor), expectedRows ({ true, false, false, true, true }, 1, {}, false));
}

TEST (OptionsMenu, TicksFollowParametersAndWindowMode)
{
    EditorRig rig;
    auto& p = rig.processor;
    // Each switch is set to the opposite of its default and the cabinet moves from 1 to 3, so a
    // row that ignored its parameter would show up.
    setPlain (p, id::pedalEnabled, 0.0f);
    setPlain (p, id::cabBypass, 1.0f);
    setPlain (p, id::tightMode, 1.0f);
    setPlain (p, id::gateEnabled, 0.0f);
    setPlain (p, id::limiterEnabled, 0.0f);
    setPlain (p, id::cabinet, 3.0f);
    rig.editor->setReducedMode (true);
    EXPECT_EQ (menuRows (*rig.editor), expectedRows ({ false, true, true, false, false }, 3, {}, true));
}

TEST (OptionsMenu, SwitchItemsFlipTheirParameter)
{
    EditorRig rig;
    auto& p = rig.processor;
    const std::pair<int, marvok::params::ParameterId> items[] { { 2, id::pedalEnabled },
                                                                { 3, id::cabBypass },
                                                                { 4, id::tightMode },
                                                                { 5, id::gateEnabled },
                                                                { 9, id::limiterEnabled } };
    for (auto [itemId, parameterId] : items)
    {
        const auto before = isOn (p, parameterId);
        rig.editor->handleMenuResult (itemId);
        EXPECT_NE (isOn (p, parameterId), before) << parameterId.text;
        // The second call has to bring the first value back, which shows that the item flips the
        // current value and doesn't set a fixed one.
        rig.editor->handleMenuResult (itemId);
        EXPECT_EQ (isOn (p, parameterId), before) << parameterId.text;
    }
}

TEST (OptionsMenu, CabinetItemsSelectTheBuiltInCabinet)
{
    EditorRig rig;
    auto& p = rig.processor;
    // The cabinet already ticked is selected again too: every choice goes through the cabinet
    // selector, which marks the cabinet as not yet loaded.
    for (int index : { 2, 0, 3, 3, 1 })
    {
        // Takes the pending cabinet as loaded, so the index is no longer -1. Without this step the
        // -1 expected after the menu choice could be left over from before it.
        p.cabinetSelector.switchForBlock();
        ASSERT_NE (p.cabinetSelector.view().loadedCabinetIndex, -1);
        rig.editor->handleMenuResult (100 + index);
        EXPECT_EQ (p.getParameterValue (id::cabinet), (float) index);
        EXPECT_EQ (p.cabinetSelector.view().loadedCabinetIndex, -1);
        EXPECT_EQ (menuRows (*rig.editor), expectedRows ({ true, false, false, true, true }, index, {}, false));
    }
}

TEST (OptionsMenu, WindowAndAboutItemsChangeTheView)
{
    EditorRig rig;
    auto& e = *rig.editor;
    e.handleMenuResult (8);
    EXPECT_TRUE (e.reducedMode);
    EXPECT_EQ (e.getHeight(), 124);
    EXPECT_EQ (e.knobs[0].getY(), 43);
    // The same id works in both directions, depending on the mode the editor is in.
    e.handleMenuResult (8);
    EXPECT_FALSE (e.reducedMode);
    EXPECT_EQ (e.getHeight(), 500);
    EXPECT_EQ (e.knobs[0].getY(), 422);

    e.handleMenuResult (1);
    EXPECT_TRUE (e.aboutPage->isVisible());
    EXPECT_FALSE (e.optionsButton.isVisible());
}

TEST (OptionsMenu, OtherResultsDoNothing)
{
    EditorRig rig;
    auto& e = *rig.editor;
    const auto stateBefore = rig.processor.apvts.copyState().toXmlString();
    // 0 is what JUCE reports for a menu closed without a choice, and 7 is the disabled custom file
    // row. 10, 99 and 104 lie just outside the ids in use, where a wrong range check would show:
    // 104 would be cabinet index 4, one past the last.
    for (int id : { 0, 7, 10, 99, 104, 1000, -1, -100 })
        e.handleMenuResult (id);
    EXPECT_EQ (rig.processor.apvts.copyState().toXmlString(), stateBefore);
    EXPECT_FALSE (e.reducedMode);
    EXPECT_FALSE (e.aboutPage->isVisible());
    EXPECT_EQ (e.fileChooser, nullptr);
}

struct ChooserTest : ::testing::Test
{
    // Runs before the fixture's members are destroyed, so alerts go while the editor still exists
    // and none is left for the next test to count.
    void TearDown() override { marvok::editortest::closeAlerts(); }

    EditorRig rig;
    marvok::editortest::ScratchFolder scratch;
};

TEST_F (ChooserTest, AcceptedFileIsShownInTheMenuAndUntilACabinetIsChosen)
{
    const auto file = marvok::editortest::writeImpulseResponseWav (scratch.directory.getChildFile ("My Room.wav"));
    rig.editor->handleChosenImpulseResponseFile (file);
    // Gives a warning shown asynchronously time to appear, so that finding none means something.
    marvok::editortest::pumpMessages();
    EXPECT_TRUE (marvok::editortest::openAlerts().empty());
    EXPECT_EQ (rig.processor.apvts.state.getProperty (marvok::CabinetSelector::pathProperty).toString(),
               file.getFullPathName());
    EXPECT_EQ (menuRows (*rig.editor), expectedRows ({ true, false, false, true, true }, -1, "My Room.wav", false));

    // The path stays recorded after the audio thread would have dropped the file; a cabinet item clears it.
    setPlain (rig.processor, id::cabinet, 2.0f);
    EXPECT_EQ (menuRows (*rig.editor), expectedRows ({ true, false, false, true, true }, -1, "My Room.wav", false));
    rig.editor->handleMenuResult (102);
    EXPECT_EQ (menuRows (*rig.editor), expectedRows ({ true, false, false, true, true }, 2, {}, false));
}

TEST_F (ChooserTest, RejectedFileShowsOneWarningAndKeepsTheCabinet)
{
    const auto accepted = marvok::editortest::writeImpulseResponseWav (scratch.directory.getChildFile ("good.wav"));
    // Puts a custom file in place first, so every rejection below has a selection it must leave
    // alone.
    rig.editor->handleChosenImpulseResponseFile (accepted);

    const auto notWav = scratch.directory.getChildFile ("noise.wav");
    notWav.replaceWithText ("this is not audio");
    // Three ways to fail: a .wav name without audio in it, a file that doesn't exist, and real WAV
    // data under another extension, which shows that good content alone is not enough.
    const juce::File rejected[] { notWav, scratch.directory.getChildFile ("missing.wav"),
                                  marvok::editortest::writeImpulseResponseWav (
                                      scratch.directory.getChildFile ("ir.aiff")) };
    for (const auto& file : rejected)
    {
        rig.editor->handleChosenImpulseResponseFile (file);
        const auto alerts = marvok::editortest::openAlerts();
        // Has to stop the test on a wrong count, since the lines below read the first alert.
        ASSERT_EQ (alerts.size(), 1u) << file.getFileName();
        EXPECT_EQ (alerts[0].title, "Could not load impulse response");
        EXPECT_EQ (alerts[0].message, "Choose a valid WAV impulse response.");
        EXPECT_EQ (alerts[0].buttons, juce::StringArray ("OK"));
        // Without this the next rejected file would find two alerts open.
        marvok::editortest::closeAlerts();

        EXPECT_TRUE (rig.processor.cabinetSelector.view().customIrActive);
        EXPECT_EQ (rig.processor.apvts.state.getProperty (marvok::CabinetSelector::pathProperty).toString(),
                   accepted.getFullPathName());
    }
}

TEST_F (ChooserTest, CancelledChooserChangesNothing)
{
    const auto stateBefore = rig.processor.apvts.copyState().toXmlString();
    const auto selectionBefore = rig.processor.cabinetSelector.view();
    // A chooser that was never launched has no result, just like one the user cancelled. The empty
    // file passed afterwards tests the same case one step further in.
    juce::FileChooser neverShown ("Load custom impulse response", {}, "*.wav");
    rig.editor->handleChosenImpulseResponse (neverShown);
    rig.editor->handleChosenImpulseResponseFile (juce::File());
    marvok::editortest::pumpMessages();
    EXPECT_TRUE (marvok::editortest::openAlerts().empty());
    EXPECT_EQ (rig.processor.apvts.copyState().toXmlString(), stateBefore);
    const auto selection = rig.processor.cabinetSelector.view();
    EXPECT_EQ (selection.customIrActive, selectionBefore.customIrActive);
    EXPECT_EQ (selection.loadedCabinetIndex, selectionBefore.loadedCabinetIndex);
    EXPECT_FALSE (selection.userFileWaiting);
}

TEST_F (ChooserTest, ReopeningReplacesTheChooserAndClosingTheEditorWithItOpenIsSafe)
{
    rig.editor->handleMenuResult (6);
    ASSERT_NE (rig.editor->fileChooser, nullptr);
    // Kept only to compare addresses. The chooser it points to is replaced by the second request,
    // so it must not be dereferenced.
    const auto* first = rig.editor->fileChooser.get();
    marvok::editortest::pumpMessages();
    rig.editor->handleMenuResult (6);
    EXPECT_NE (rig.editor->fileChooser.get(), first);
    marvok::editortest::pumpMessages();

    const auto stateBefore = rig.processor.apvts.copyState().toXmlString();
    rig.editor.reset();
    // A longer pump than usual, so that a late callback from the chooser would run now, with the
    // editor gone, and show up in the state or as a leftover modal component.
    marvok::editortest::pumpMessages (100);
    EXPECT_EQ (rig.processor.apvts.copyState().toXmlString(), stateBefore);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST (OptionsMenuShown, ClosingTheEditorWithTheMenuOpenIsSafe)
{
    EditorRig rig;
    rig.editor->showOptionsMenu();
    marvok::editortest::pumpMessages();
    // Makes sure the menu is really open, as otherwise destroying the editor would test nothing.
    EXPECT_GT (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

    const auto stateBefore = rig.processor.apvts.copyState().toXmlString();
    rig.editor.reset();
    // Comes after the editor is gone on purpose: a menu still open then ends without its editor,
    // and the pump delivers whatever result it posts.
    juce::PopupMenu::dismissAllActiveMenus();
    marvok::editortest::pumpMessages (100);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_EQ (rig.processor.apvts.copyState().toXmlString(), stateBefore);
}
} // namespace
