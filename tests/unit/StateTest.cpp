/*
 * Checks how the plug-in's state is written to a memory block and taken back from one. The save
 * tests fix the layout: a four-byte magic, a little-endian length N, N bytes of XML and a zero
 * byte. The restore tests give a processor intact, damaged and random blocks, then read parameters
 * back or compare a Snapshot from before with one from after. The StateFiles tests add a user's
 * WAV file, whose path travels as a property of the tree. A restore leaves the built-in cabinet to
 * be requested by the next switchForBlock(), so the order of those two calls matters.
 */
#include "CabinetTestFiles.h"
#include "processor/ParameterTable.h"
#include "processor/PluginProcessor.h"
#include "support/ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using namespace marvok::test;
namespace id = marvok::params::id;

namespace
{
const juce::Identifier pathProperty { "customImpulseResponsePath" };
const juce::String logPrefix { "Marvok: could not restore custom WAV impulse response: " };

// Cuts out the XML: 8 bytes of header come before it and one zero byte after, so a block of 109
// bytes holds 100 bytes of text. The block must have at least 9 bytes, because the unsigned
// subtraction would wrap on a shorter one.
std::string xmlText (const juce::MemoryBlock& block)
{
    return std::string (static_cast<const char*> (block.getData()) + 8, block.getSize() - 9);
}

juce::String savedPath (const juce::MemoryBlock& block)
{
    const auto xml = juce::parseXML (xmlText (block));
    return xml != nullptr ? xml->getStringAttribute (pathProperty) : juce::String();
}

std::vector<std::string> allIdTexts()
{
    std::vector<std::string> ids;
    for (const auto id : marvok::params::allIds)
        ids.emplace_back (id.text);
    return ids;
}

// The store's value for an ID found in a saved text.
float storedValue (const MarvokAudioProcessor& p, const juce::String& idText)
{
    // An ID unknown to the store gives a null pointer here. NaN stands for it because NaN equals
    // nothing, so the caller's comparison fails instead of a null pointer being read.
    const auto* value = p.apvts.getRawParameterValue (idText);
    return value != nullptr ? value->load() : std::numeric_limits<float>::quiet_NaN();
}

// Puts every parameter at the same normalised position: 0.2 and 0.8 differ in all 23 values.
void setAllNormalised (MarvokAudioProcessor& p, float normalised)
{
    for (auto* parameter : p.getParameters())
        parameter->setValueNotifyingHost (normalised);
}

// Everything a restore may change: parameter values, the tree, and the cabinet selection.
struct Snapshot
{
    std::vector<float> values;
    juce::String tree;
    bool customIrActive;
    int loadedCabinetIndex;
    int customIrCabinetIndex;

    explicit Snapshot (MarvokAudioProcessor& p) :
        values (allPlainValues (p)),
        tree (p.apvts.state.toXmlString()),
        customIrActive (p.cabinetSelector.view().customIrActive),
        loadedCabinetIndex (p.cabinetSelector.view().loadedCabinetIndex),
        customIrCabinetIndex (p.cabinetSelector.view().customIrCabinetIndex)
    {
    }

    bool operator== (const Snapshot& other) const
    {
        return values == other.values && tree == other.tree && customIrActive == other.customIrActive
               && loadedCabinetIndex == other.loadedCabinetIndex && customIrCabinetIndex == other.customIrCabinetIndex;
    }
};

// Collects what goes through juce::Logger while it lives. The current logger is one global
// pointer, which the destructor sets to null, so two of these must not overlap.
struct CapturedLog : juce::Logger
{
    CapturedLog() { juce::Logger::setCurrentLogger (this); }
    // The pointer has to be cleared before the object goes, or a later log message would reach a
    // destroyed logger.
    ~CapturedLog() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override { lines.add (message); }
    juce::StringArray lines;
};

// A scratch directory for user files, removed after each test.
class StateFiles : public ::testing::Test
{
protected:
    // Here "x" is just a path in the scratch directory whose sibling is the wanted file.
    // CharPointer_UTF8 makes JUCE decode the name as UTF-8, which a non-ASCII letter needs.
    juce::File impulseResponseFile (const char* utf8Name) const
    {
        return marvok::test::writeWav ((scratch / "x").getSiblingFile (juce::CharPointer_UTF8 (utf8Name)), 256);
    }

    marvok::test::ScratchDirectory scratch;
};
} // namespace

TEST (StateSave, WritesTheContainerAndTheTree)
{
    MarvokAudioProcessor p;
    const auto block = save (p);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    ASSERT_GT (block.getSize(), 9u);
    // Read as little-endian, the lowest byte comes first: 0x56, 0x43, 0x32, 0x21 are the
    // characters "VC2!".
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = xmlText (block);
    // rfind with position 0 can match at the start and nowhere else, so this asks whether the text
    // begins with the prefix.
    EXPECT_EQ (text.rfind (R"(<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS)", 0), 0u) << text;
    EXPECT_EQ (text.find_first_of ("\r\n"), std::string::npos);
    EXPECT_EQ (text.find ('\0'), std::string::npos);

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PARAMETERS");
    EXPECT_EQ (xml->getNumAttributes(), 0) << "a fresh instance records no user file";

    std::vector<std::string> ids;
    for (auto* child : xml->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "PARAM");
        EXPECT_EQ (child->getNumAttributes(), 2);
        // getDoubleAttribute() gives 0 for a missing attribute, which would pass for a parameter
        // whose value is 0, so the attribute itself is required first.
        ASSERT_TRUE (child->hasAttribute ("value"));
        ids.push_back (child->getStringAttribute ("id").toStdString());
        EXPECT_FLOAT_EQ ((float) child->getDoubleAttribute ("value"), storedValue (p, ids.back())) << ids.back();
    }
    // The order of the children is not part of what is checked. Once sorted, the two lists still
    // differ if an ID is missing, unknown or written twice.
    std::sort (ids.begin(), ids.end());
    auto expected = allIdTexts();
    std::sort (expected.begin(), expected.end());
    EXPECT_EQ (ids, expected);
}

TEST (StateSave, RoundTripRestoresEveryValueAndSavesTheSameBytes)
{
    MarvokAudioProcessor p;
    setAllNormalised (p, 0.2f);
    const auto saved = allPlainValues (p);
    const auto block = save (p);
    EXPECT_EQ (save (p), block) << "two saves without a change differ";

    setAllNormalised (p, 0.8f);
    const auto changed = allPlainValues (p);
    // If a value stayed the same at both positions, a restore that skipped its parameter would go
    // unnoticed, so each one must have moved first.
    for (size_t i = 0; i < saved.size(); ++i)
        ASSERT_NE (changed[i], saved[i]) << allIdTexts()[i] << " did not change";

    restore (p, block);
    EXPECT_EQ (allPlainValues (p), saved);
    EXPECT_EQ (save (p), block);

    MarvokAudioProcessor fresh;
    restore (fresh, block);
    EXPECT_EQ (allPlainValues (fresh), saved);
    EXPECT_EQ (save (fresh), block);
    EXPECT_EQ (fresh.getCurrentProgram(), 0) << "a restore leaves the program alone";
}

TEST (StateRestore, ContainerCases)
{
    // The source block sets "drive" to 7 dB, away from the target's 18 dB, and records no user
    // file, so an accepted block moves "drive" and drops the target's user file.
    MarvokAudioProcessor source;
    setPlain (source, id::drive, 7.0f);
    const auto valid = save (source);
    const auto text = xmlText (valid);

    auto withBytes = [&valid] (std::initializer_list<std::pair<size_t, juce::uint8>> edits)
    {
        auto block = valid;
        for (const auto& [offset, byte] : edits)
            static_cast<juce::uint8*> (block.getData())[offset] = byte;
        return block;
    };
    // Start and end tag are both renamed, here and for shortRoot, so the text stays well-formed
    // and the root's name is the sole difference. The counts 11 and 13 are the lengths of the two
    // pieces replaced.
    auto lowerRoot = text;
    lowerRoot.replace (lowerRoot.find ("<PARAMETERS"), 11, "<parameters");
    lowerRoot.replace (lowerRoot.rfind ("</PARAMETERS>"), 13, "</parameters>");
    auto shortRoot = text;
    shortRoot.replace (shortRoot.find ("<PARAMETERS"), 11, "<PARAMETER");
    shortRoot.replace (shortRoot.rfind ("</PARAMETERS>"), 13, "</PARAMETER>");
    std::string deep = "<PARAMETERS>", selfEntity;
    for (int i = 0; i < 50000; ++i)
        deep += "<a>";
    for (int i = 0; i < 50000; ++i)
        deep += "</a>";
    // The parameter comes after the nesting, so a reader that got through all of it would set
    // "drive" to 7 and the block would show as accepted.
    deep += "<PARAM id=\"drive\" value=\"7\"/></PARAMETERS>";
    // JUCE's reader expands this entity into itself without end.
    selfEntity = R"(<?xml version="1.0"?><!DOCTYPE PARAMETERS [ <!ENTITY ab "&xxxab;"> ]>)"
                 R"(<PARAMETERS x="&ab;"><PARAM id="drive" value="7"/></PARAMETERS>)";

    struct Case
    {
        const char* name;
        juce::MemoryBlock block;
        std::optional<int> size; // passed instead of the block's own size
        bool accepted;
    };
    // The number given to stateContainer() is the stored length N. A length that is too large is
    // accepted with the bytes present, but 2^31 and four bytes of 255 are negative as signed
    // 32-bit numbers and must be refused. In the garbage case N covers the text, the zero byte and
    // the 10 characters after it, hence size + 11.
    const std::vector<Case> cases {
        { "valid block", valid, {}, true },
        { "8 bytes with the right magic", stateContainer ("", 0, false), {}, false },
        { "a valid block passed as 8 bytes", valid, 8, false },
        { "a negative size", valid, -5, false },
        { "another magic", withBytes ({ { 3, '?' } }), {}, false },
        { "N = 0", stateContainer (text, 0), {}, false },
        { "length bytes all 255", withBytes ({ { 4, 255 }, { 5, 255 }, { 6, 255 }, { 7, 255 } }), {}, false },
        { "N = 2^31", stateContainer (text, 0x80000000LL), {}, false },
        { "N far beyond the bytes present", stateContainer (text, 0x7fffffffLL), {}, true },
        { "N beyond the bytes present, no terminator",
          stateContainer (text, (juce::int64) text.size() + 100, false),
          {},
          true },
        { "N cutting the text in half", stateContainer (text, (juce::int64) text.size() / 2), {}, false },
        { "garbage after a zero inside N",
          stateContainer (text + std::string (1, '\0') + "<<<garbage", (juce::int64) text.size() + 11),
          {},
          true },
        { "lower-case root", stateContainer (lowerRoot), {}, true },
        { "root tag without its last letter", stateContainer (shortRoot), {}, false },
        { "another root", stateContainer ("<STATE><PARAM id=\"drive\" value=\"7\"/></STATE>"), {}, false },
        { "text that is not XML", stateContainer ("PARAMETERS drive=7"), {}, false },
        { "no element, only a declaration", stateContainer ("<?xml version=\"1.0\"?>"), {}, false },
        { "nested 50000 deep", stateContainer (deep), {}, false },
        { "an attribute given twice",
          stateContainer ("<PARAMETERS><PARAM id=\"depth\" id=\"drive\" value=\"7\"/></PARAMETERS>"),
          {},
          false },
        { "an attribute given twice deeper down",
          stateContainer ("<PARAMETERS><PARAM id=\"drive\" value=\"7\"><X a=\"1\" a=\"2\"/></PARAM></PARAMETERS>"),
          {},
          false },
        { "an entity that expands into itself", stateContainer (selfEntity), {}, false },
        // Texts JUCE's reader would crash on, end to end; XmlScreenTest holds the screen's cases.
        // This one makes the reader step over the terminator and read on (ASan reports it).
        { "a UTF-8 lead byte at the end",
          stateContainer ("<PARAMETERS><PARAM id=\"drive\" value=\"7\"/>\xf7"),
          {},
          false },
        { "white space after the root", stateContainer (text + " \r\n\t"), {}, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MarvokAudioProcessor p;
        setPlain (p, id::cabinet, 2.0f);
        useUserFile (p); // so that an accepted restore shows by dropping it
        const Snapshot before (p);

        // Called directly so that the size can disagree with the block: with 8 the pointer still
        // leads to the full block, and -5 is no valid size at all.
        p.setStateInformation (c.block.getData(), c.size.value_or ((int) c.block.getSize()));

        if (c.accepted)
        {
            EXPECT_EQ (p.getParameterValue (id::drive), 7.0f);
            EXPECT_FALSE (p.cabinetSelector.view().customIrActive);
            // -1 says that no built-in cabinet is settled; the next switchForBlock() requests the
            // one that "cabinet" names, as the last test shows.
            EXPECT_EQ (p.cabinetSelector.view().loadedCabinetIndex, -1);
            EXPECT_FALSE (p.apvts.state.hasProperty (pathProperty));
            // A lower-case root is accepted too, but the live tree must keep its own type, and the
            // next save must write it in capitals.
            EXPECT_EQ (p.apvts.state.getType().toString(), "PARAMETERS");
            EXPECT_EQ (xmlText (save (p)).find ("<parameters"), std::string::npos);
        }
        else
        {
            EXPECT_TRUE (Snapshot (p) == before);
        }
    }
}

TEST (StateRestore, RandomBytesChangeNothing)
{
    MarvokAudioProcessor p;
    const Snapshot before (p);
    juce::Random random (20240517);
    const auto valid = save (p);

    for (int i = 0; i < 3000; ++i)
    {
        juce::MemoryBlock block ((size_t) random.nextInt (200));
        random.fillBitsRandomly (block.getData(), block.getSize());
        // Pure noise would nearly always fail at the magic. Half of the blocks therefore get it,
        // and half of those a matching length as well, to reach the later checks. Sizes run from 0
        // to 199, and below 8 there is no room for the header.
        if (i % 2 == 0 && block.getSize() >= 8)
            block.copyFrom ("VC2!", 0, 4);
        if (i % 4 == 0 && block.getSize() >= 8)
        {
            // For a size of 8 this is -1, for 9 it is 0 and for 199 it is 190, so negative and
            // zero lengths can occur too.
            const auto length = (int) block.getSize() - 9;
            block.copyFrom (&length, 4, 4);
        }
        p.setStateInformation (block.getData(), (int) block.getSize());
    }
    // A valid block with random bytes changed in its text must not crash either.
    MarvokAudioProcessor target;
    for (int i = 0; i < 2000; ++i)
    {
        auto block = valid;
        // The offsets run from 8 to size - 2, so the header and the closing zero byte stay intact
        // and the damage falls on the XML alone.
        for (int changes = 0; changes < 3; ++changes)
            static_cast<char*> (block.getData())[8 + random.nextInt ((int) block.getSize() - 9)] =
                (char) random.nextInt (256);
        // The valid block goes in first to put the target back, so that values from an earlier
        // damaged block do not carry over into this round.
        restore (target, valid);
        restore (target, block);
        for (const auto value : allPlainValues (target))
            ASSERT_TRUE (std::isfinite (value));
    }

    EXPECT_TRUE (Snapshot (p) == before);
}

// How the parameter store takes each "value" text, and that no text gets a NaN to the audio thread.
TEST (StateRestore, ValuesAreClampedSnappedAndNeverNaN)
{
    struct Case
    {
        marvok::params::ParameterId id;
        const char* text;
        float expected;
    };
    // Each row gives the text in the XML and the plain value the parameter must end up with.
    // "1e999" is beyond the range of a double and ends at 36 just as infinity does. NaN needs rows
    // of its own: it is neither below the start nor above the end, so a plain clamp could let it
    // through.
    const std::vector<Case> cases {
        { id::drive, "999", 36.0f }, // beyond the end: the end
        { id::drive, "-999", 0.0f }, // below the start: the start
        { id::drive, "7.04", 7.0f }, // off the grid: snapped
        { id::lpCut, "0", 4000.0f },          { id::drive, "inf", 36.0f },  { id::drive, "-inf", 0.0f },
        { id::drive, "1e999", 36.0f },        { id::drive, "abc", 0.0f }, // JUCE reads text that is no number as 0
        { id::lpCut, "abc", 4000.0f },        { id::drive, "nan", 18.0f }, // a NaN gives the default
        { id::gateThreshold, "NaN", -60.0f }, { id::cabinet, "nan", 1.0f }, { id::powerEnabled, "nan", 1.0f },
        { id::cabBypass, "0.7", 1.0f }, // a switch is on above 0.5
        { id::cabinet, "2.6", 3.0f },         { id::mode, "7", 2.0f },      { id::oversampling, "-3", 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.id.text) + "=" + c.text);
        MarvokAudioProcessor p;
        setAllNormalised (p, 0.5f);
        // The odTone child is a marker. Once it reads 2 the block has been taken, so a wrong value
        // of the tested parameter comes from the handling of that value and not from a refused
        // block.
        const auto state = "<PARAMETERS><PARAM id=\"" + std::string (c.id.text) + "\" value=\"" + c.text
                           + "\"/><PARAM id=\"odTone\" value=\"2\"/></PARAMETERS>";
        restore (p, stateContainer (state));
        EXPECT_EQ (p.getParameterValue (id::odTone), 2.0f) << "the block was not taken";
        EXPECT_EQ (p.getParameterValue (c.id), c.expected);
        EXPECT_FALSE (std::isnan (p.parameters[c.id].getValue())) << "the host would see a NaN";

        // The next save and its restore hold the same value.
        MarvokAudioProcessor again;
        restore (again, save (p));
        EXPECT_EQ (again.getParameterValue (c.id), c.expected);
    }
}

TEST (StateRestore, GarbageChildrenAndUnknownIdsAreIgnored)
{
    MarvokAudioProcessor p;
    const auto state = std::string ("<PARAMETERS other=\"1\">")
                       + "text<FOO/><PARAM/><PARAM id=\"nothing\" value=\"3\"/><PARAM id=\"\" value=\"nan\"/>"
                       + "<PARAM id=\"mid\" value=\"-4\"><PARAM id=\"bass\" value=\"5\"/></PARAM>"
                       + "<!-- a comment --><![CDATA[ <PARAM id=\"treble\" value=\"9\"/> ]]>"
                       + "<PARAM id=\"depth\" value=\"1\" extra=\"x\"/></PARAMETERS>";
    restore (p, stateContainer (state));

    EXPECT_EQ (p.getParameterValue (id::mid), -4.0f);
    EXPECT_EQ (p.getParameterValue (id::depth), 1.0f);
    EXPECT_EQ (p.getParameterValue (id::bass), 0.0f) << "a nested child is no parameter of the store";
    EXPECT_EQ (p.getParameterValue (id::treble), 0.0f);
    for (const auto value : allPlainValues (p))
        EXPECT_TRUE (std::isfinite (value));

    // Every parameter still has its child with its value in the next save.
    const auto xml = juce::parseXML (xmlText (save (p)));
    ASSERT_NE (xml, nullptr);
    for (const auto parameterId : marvok::params::allIds)
    {
        // The search looks at direct children alone, so the bass element nested inside mid could
        // not stand in for the parameter's own child.
        auto* child = xml->getChildByAttribute ("id", parameterId.text);
        ASSERT_NE (child, nullptr) << parameterId.text;
        EXPECT_FLOAT_EQ ((float) child->getDoubleAttribute ("value"), p.getParameterValue (parameterId))
            << parameterId.text;
    }
}

TEST_F (StateFiles, UserFileIsRestoredWhenItExists)
{
    // Quotes and angle brackets must survive the state's XML; Windows forbids them in file names,
    // so there the name keeps what it allows of the same trouble (an ampersand, a non-ASCII letter).
#if JUCE_WINDOWS
    const auto file = impulseResponseFile ("Cab & 'quoted' \xc3\xa9.wav");
#else
    const auto file = impulseResponseFile ("Cab & \"quoted\" <\xc3\xa9>.wav");
#endif

    MarvokAudioProcessor source;
    // Cabinet 2 is not the default, so the index of 2 found after the restore must come from the
    // state.
    setPlain (source, id::cabinet, 2.0f);
    ASSERT_TRUE (source.cabinetSelector.loadCustomImpulseResponse (file));
    const auto block = save (source);
    EXPECT_EQ (savedPath (block), file.getFullPathName());

    MarvokAudioProcessor p;
    CapturedLog log;
    restore (p, block);

    EXPECT_TRUE (p.cabinetSelector.view().customIrActive);
    EXPECT_EQ (p.cabinetSelector.view().customIrCabinetIndex, 2);
    EXPECT_EQ (p.cabinetSelector.view().loadedCabinetIndex, -1);
    EXPECT_EQ (p.apvts.state[pathProperty].toString(), file.getFullPathName());
    EXPECT_TRUE (log.lines.isEmpty());
    EXPECT_EQ (save (p), block);
}

TEST_F (StateFiles, UnloadableUserFileFallsBackWithOneLogLine)
{
    const auto textFile = scratch / "notes.wav";
    ASSERT_TRUE (textFile.replaceWithText ("not a wave file"));
    const auto wavNamedTxt = impulseResponseFile ("cab.txt");
    const auto wavDirectory = scratch / "folder.wav";
    ASSERT_TRUE (wavDirectory.createDirectory());

    const std::vector<juce::String> paths {
        (scratch / "gone.wav").getFullPathName(),
        textFile.getFullPathName(),
        wavNamedTxt.getFullPathName(),
        wavDirectory.getFullPathName(),
        "cab.wav", // relative
        "   ",
    };

    for (const auto& path : paths)
    {
        SCOPED_TRACE (path);
        MarvokAudioProcessor source;
        setPlain (source, id::cabinet, 3.0f);
        setPlain (source, id::drive, 11.0f);
        // The path goes straight into the tree, with null for the undo manager, so the source
        // records it without having loaded anything.
        source.apvts.state.setProperty (pathProperty, path, nullptr);
        const auto block = save (source);

        MarvokAudioProcessor p;
        // A user file is in use beforehand, so the fallback has to drop it and cannot pass by
        // finding nothing to do.
        useUserFile (p);
        CapturedLog log;
        restore (p, block);

        EXPECT_EQ (p.getParameterValue (id::drive), 11.0f);
        EXPECT_EQ (p.getParameterValue (id::cabinet), 3.0f);
        EXPECT_FALSE (p.cabinetSelector.view().customIrActive);
        EXPECT_EQ (p.cabinetSelector.view().loadedCabinetIndex, -1);
        EXPECT_FALSE (p.apvts.state.hasProperty (pathProperty));
        EXPECT_EQ (log.lines, juce::StringArray (logPrefix + path));
        EXPECT_EQ (xmlText (save (p)).find ("customImpulseResponsePath"), std::string::npos);
    }
}

// An empty path counts as no path: the user file is dropped and nothing is logged. The three
// blanks in the test above do count as a path and are reported.
TEST (StateRestore, EmptyPathRecordsNoUserFile)
{
    MarvokAudioProcessor p;
    useUserFile (p);
    CapturedLog log;
    restore (p,
             stateContainer (R"(<PARAMETERS customImpulseResponsePath=""><PARAM id="drive" value="3"/></PARAMETERS>)"));
    EXPECT_EQ (p.getParameterValue (id::drive), 3.0f);
    EXPECT_FALSE (p.cabinetSelector.view().customIrActive);
    EXPECT_FALSE (p.apvts.state.hasProperty (pathProperty));
    EXPECT_TRUE (log.lines.isEmpty());
}

// The file is loaded at cabinet 2, "cabinet" moves to 0, and the next block gives up the file for
// built-in cabinet 0. The path is still in the state saved after that, so the restore can load the
// file again.
TEST_F (StateFiles, UserFileDroppedByTheAudioThreadComesBackOnRestore)
{
    const auto file = impulseResponseFile ("cab.wav");

    MarvokAudioProcessor p;
    setPlain (p, id::cabinet, 2.0f);
    ASSERT_TRUE (p.cabinetSelector.loadCustomImpulseResponse (file));
    setPlain (p, id::cabinet, 0.0f);
    p.cabinetSelector.switchForBlock();
    ASSERT_FALSE (p.cabinetSelector.view().customIrActive) << "the block should have dropped the user file";
    ASSERT_EQ (p.cabinetSelector.view().loadedCabinetIndex, 0);

    const auto block = save (p);
    EXPECT_EQ (savedPath (block), file.getFullPathName());

    restore (p, block);
    EXPECT_TRUE (p.cabinetSelector.view().customIrActive);
    // The index follows "cabinet" at the time of the restore, which is 0, and not at the first
    // loading, when it was 2.
    EXPECT_EQ (p.cabinetSelector.view().customIrCabinetIndex, 0);
    EXPECT_EQ (p.cabinetSelector.view().loadedCabinetIndex, -1);

    p.cabinetSelector.switchForBlock();
    EXPECT_TRUE (p.cabinetSelector.view().customIrActive) << "cabinet still has its value from loading time";
    EXPECT_EQ (p.cabinetSelector.view().loadedCabinetIndex, -1) << "no built-in cabinet was requested";
}

TEST_F (StateFiles, RestoreMakesTheNextBlockRequestTheBuiltInCabinet)
{
    const auto file = impulseResponseFile ("cab.wav");

    // A state without a path, restored while a user file is in use, and one that leaves
    // "cabinet" where it was: either way the next block requests the restored built-in cabinet.
    for (const auto userFileInUse : { true, false })
    {
        SCOPED_TRACE (userFileInUse ? "user file in use" : "built-in settled");
        MarvokAudioProcessor source;
        setPlain (source, id::cabinet, 2.0f);
        const auto block = save (source);

        MarvokAudioProcessor p;
        setPlain (p, id::cabinet, 2.0f);
        p.cabinetSelector.switchForBlock();
        if (userFileInUse)
        {
            ASSERT_TRUE (p.cabinetSelector.loadCustomImpulseResponse (file));
        }
        p.cabinetSelector.switchForBlock();

        restore (p, block);
        EXPECT_FALSE (p.cabinetSelector.view().customIrActive);
        // The index goes to -1 although "cabinet" is 2 both before and after the restore. The last
        // call below must then request cabinet 2 again, even though the parameter has not moved.
        EXPECT_EQ (p.cabinetSelector.view().loadedCabinetIndex, -1);

        p.cabinetSelector.switchForBlock();
        EXPECT_EQ (p.cabinetSelector.view().loadedCabinetIndex, 2) << "requested again";
    }
}
