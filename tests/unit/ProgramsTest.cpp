/*
 * Drives the processor's factory programs through the calls a host makes and compares the result
 * with the preset table. programWrites turns a preset into parameter and value pairs; the tests
 * first check those pairs against the parameter ranges, then read them back after
 * setCurrentProgram. A listener records the order of the writes and the program number reported
 * during each one. The remaining tests cover what a switch must leave alone, what it must reset,
 * and indices outside 0 to 6. Values are compared exactly, which works because the table is
 * required to sit on each parameter's grid.
 */
#include "CabinetTestFiles.h"
#include "processor/ParameterTable.h"
#include "processor/PluginProcessor.h"
#include "support/ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <climits>

using marvok::test::setPlain;
using marvok::test::useUserFile;
namespace id = marvok::params::id;

namespace
{
// Property of the state tree that names the user's response; its absence after a program change
// shows that the user's file would not come back with a saved state.
const juce::Identifier pathProperty { "customImpulseResponsePath" };

// The order in which a program writes its 22 parameters.
const std::vector<std::string> writeOrder {
    "input",         "drive",        "bass",      "mid",     "treble",       "presence", "depth",       "master",
    "gateThreshold", "odDrive",      "odTone",    "odLevel", "hpCut",        "lpCut",    "gateEnabled", "pedalEnabled",
    "cabBypass",     "powerEnabled", "tightMode", "mode",    "oversampling", "cabinet",
};

// Records every host-notifying write and gesture on all parameters, with the program the
// processor reported at the time of each write.
struct WriteRecorder : juce::AudioProcessorParameter::Listener
{
    // Registers on the parameters for the recorder's whole life. The processor must outlive the
    // recorder, because the destructor unregisters through the stored reference; declaring the
    // recorder after the processor gives that order.
    explicit WriteRecorder (MarvokAudioProcessor& processorToWatch) : processor (processorToWatch)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    ~WriteRecorder() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    void parameterValueChanged (int index, float) override
    {
        // The callback gets a position in getParameters(), so the cast is needed to reach the
        // string ID that writeOrder uses. It runs synchronously inside the write, which is why the
        // program number read below belongs to that moment.
        auto* parameter = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]);
        ids.push_back (parameter->paramID.toStdString());
        programDuringWrite.push_back (processor.getCurrentProgram());
    }

    void parameterGestureChanged (int, bool) override { ++gestures; }

    MarvokAudioProcessor& processor;
    std::vector<std::string> ids;
    std::vector<int> programDuringWrite;
    int gestures = 0;
};

} // namespace

TEST (Programs, NamesAndCount)
{
    MarvokAudioProcessor p;
    EXPECT_EQ (p.getNumPrograms(), 7);
    EXPECT_EQ (p.getCurrentProgram(), 0);

    const juce::StringArray expected { "Marvok Default", "Vintage Clean", "Blues Crunch", "Classic Rock",
                                       "Tight Rhythm",   "Modern Metal",  "Lead Solo" };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (p.getProgramName (i), expected[i]);
    EXPECT_EQ (p.getProgramName (-1), "");
    EXPECT_EQ (p.getProgramName (7), "");

    // Renaming is accepted as a call but has no effect on the fixed names.
    p.changeProgramName (1, "Renamed");
    EXPECT_EQ (p.getProgramName (1), "Vintage Clean");
}

TEST (Programs, TableValuesAreLegalAndProgramZeroIsTheDefaults)
{
    MarvokAudioProcessor p;
    for (const auto& preset : MarvokAudioProcessor::getFactoryPresets())
    {
        for (const auto& [parameter, value] : programWrites (preset))
        {
            SCOPED_TRACE (std::string (preset.name) + " " + parameter.text);
            const auto& range = p.parameters[parameter].getNormalisableRange();
            EXPECT_GE (value, range.start);
            EXPECT_LE (value, range.end);
            // A value between two grid steps would be rounded when set, and the exact comparisons
            // after a program change would then fail.
            EXPECT_EQ (range.snapToLegalValue (value), value) << "off the parameter's grid";
        }
    }

    for (const auto& [parameterId, value] : programWrites (MarvokAudioProcessor::getFactoryPresets()[0]))
    {
        const auto& parameter = p.parameters[parameterId];
        // getDefaultValue() is normalised to 0..1, while the table holds plain values, so it is
        // converted first.
        const auto defaultValue = parameter.convertFrom0to1 (parameter.getDefaultValue());
        // The master level is pinned to 3.0 instead of being compared with its parameter default;
        // the other parameters of program 0 must equal theirs.
        if (parameterId.index == id::master.index)
            EXPECT_EQ (value, 3.0f);
        else
            EXPECT_EQ (value, defaultValue) << parameterId.text;
    }
}

TEST (Programs, EachProgramSetsItsValues)
{
    MarvokAudioProcessor p;
    // Starting away from each program, in an order where every program follows another.
    for (const auto index : { 6, 0, 5, 1, 4, 2, 3, 6 })
    {
        const auto& preset = MarvokAudioProcessor::getFactoryPresets()[(size_t) index];
        SCOPED_TRACE (preset.name);
        p.setCurrentProgram (index);
        EXPECT_EQ (p.getCurrentProgram(), index);
        for (const auto& [parameter, value] : programWrites (preset))
            EXPECT_EQ (p.getParameterValue (parameter), value) << parameter.text;
    }

    // Program 5 as the host would read it.
    p.setCurrentProgram (5);
    // The loop above takes its expectations from the table, so an edited table entry would pass
    // there. These literals pin program 5 itself, and the choices are checked by the text shown to
    // a user.
    EXPECT_EQ (p.getParameterValue (id::drive), 29.0f);
    EXPECT_EQ (p.getParameterValue (id::mid), -3.0f);
    EXPECT_EQ (p.getParameterValue (id::gateThreshold), -54.0f);
    EXPECT_EQ (p.getParameterValue (id::lpCut), 13500.0f);
    EXPECT_EQ (p.parameters[id::mode].getCurrentValueAsText(), "Heavy");
    EXPECT_EQ (p.parameters[id::oversampling].getCurrentValueAsText(), "8x");
    EXPECT_EQ (p.parameters[id::cabinet].getCurrentValueAsText(), "Cab3_Bright_Edge_48k_24bit.wav");
}

TEST (Programs, WritesTwentyTwoParametersInOrderThenSetsTheProgram)
{
    MarvokAudioProcessor p;
    // Selected before the recorder is attached, so these writes are not counted.
    p.setCurrentProgram (3);

    // Applying the same program again writes every parameter again, changed or not.
    WriteRecorder recorder (p);
    p.setCurrentProgram (3);
    EXPECT_EQ (recorder.ids, writeOrder);
    EXPECT_EQ (recorder.gestures, 0);

    // Drops the records of the repeated program, leaving just the switch from 3 to 4 to compare.
    recorder.ids.clear();
    recorder.programDuringWrite.clear();
    p.setCurrentProgram (4);
    EXPECT_EQ (recorder.ids, writeOrder);
    // All 22 writes must still see program 3, the old number; 4 is reported once setCurrentProgram
    // has returned.
    EXPECT_EQ (recorder.programDuringWrite, std::vector<int> (writeOrder.size(), 3))
        << "the program number changes only after all the writes";
    EXPECT_EQ (p.getCurrentProgram(), 4);
}

TEST (Programs, PowerIsSwitchedOnAndTheLimiterLeftAlone)
{
    for (int index = 0; index < 7; ++index)
    {
        for (const auto limiter : { 0.0f, 1.0f })
        {
            // A new processor for each of the 14 combinations, so that nothing carries over from
            // the previous program.
            MarvokAudioProcessor p;
            setPlain (p, id::powerEnabled, 0.0f);
            // Both limiter values are tried because a program that wrote the limiter would go
            // unnoticed when it happened to write the value already there.
            setPlain (p, id::limiterEnabled, limiter);
            p.setCurrentProgram (index);
            EXPECT_EQ (p.getParameterValue (id::powerEnabled), 1.0f) << index;
            EXPECT_EQ (p.getParameterValue (id::limiterEnabled), limiter) << index;
        }
    }
}

TEST (Programs, OutOfRangeIndicesChangeNothing)
{
    MarvokAudioProcessor p;
    p.setCurrentProgram (2);
    // Moves the state away from plain program 2, with a changed knob and a user file, so that
    // reapplying program 2 or falling back to another one would show.
    setPlain (p, id::drive, 33.0f);
    useUserFile (p);
    const auto tree = p.apvts.state.toXmlString();

    // Attached after the setup, so any recorded ID comes from a rejected index.
    WriteRecorder recorder (p);
    for (const auto index : { -1, 7, INT_MIN, INT_MAX })
    {
        p.setCurrentProgram (index);
        EXPECT_EQ (p.getCurrentProgram(), 2);
    }
    EXPECT_TRUE (recorder.ids.empty());
    EXPECT_EQ (p.getParameterValue (id::drive), 33.0f);
    EXPECT_TRUE (p.cabinetSelector.view().customIrActive);
    // While a user file is active no built-in cabinet counts as loaded, which the view reports as
    // -1.
    EXPECT_EQ (p.cabinetSelector.view().loadedCabinetIndex, -1);
    EXPECT_EQ (p.apvts.state.toXmlString(), tree);
}

TEST (Programs, UserFileIsDroppedAndTheProgramsCabinetRequested)
{
    // Program 4 uses cabinet 1, the value "cabinet" already has: the user file must still go.
    MarvokAudioProcessor p;
    ASSERT_EQ (p.getParameterValue (id::cabinet), 1.0f);
    // Settles the selector on built-in cabinet 1 before the user file replaces it.
    p.cabinetSelector.switchForBlock();
    useUserFile (p);

    p.setCurrentProgram (4);
    EXPECT_FALSE (p.cabinetSelector.view().customIrActive);
    // The index stays -1 until the next block. That lets switchForBlock load cabinet 1 although
    // the parameter's value did not change.
    EXPECT_EQ (p.cabinetSelector.view().loadedCabinetIndex, -1);
    EXPECT_FALSE (p.apvts.state.hasProperty (pathProperty));

    p.cabinetSelector.switchForBlock();
    EXPECT_EQ (p.cabinetSelector.view().loadedCabinetIndex, 1);
}
