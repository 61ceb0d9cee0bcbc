/*
 * Checks that the parameters a host sees agree with the shared table of floats, switches and
 * choices, and that values sent through them read back as expected. The helpers look a parameter
 * up by ID or write a plain value through it, and the tests read the result with
 * getParameterValue. Besides comparing against the table, some tests pin literal values, so an
 * edit to the table alone can make them fail. Tests that need a processor build their own, so no
 * written value leaks from one test to another.
 */
#include "processor/ParameterTable.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

using namespace marvok::params;

namespace
{
// Throws on an unknown ID, so a misspelling fails the test by name instead of dereferencing null.
// The processor owns the parameter, and the reference is good only while p lives.
juce::RangedAudioParameter& parameter (MarvokAudioProcessor& p, const char* id)
{
    auto* found = p.apvts.getParameter (id);
    if (found == nullptr)
        throw std::runtime_error (std::string ("no parameter ") + id);
    return *found;
}

// Writes a plain value the way a host or the editor does: normalised, through the parameter.
void setPlain (MarvokAudioProcessor& p, const char* id, float plain)
{
    auto& param = parameter (p, id);
    // The conversion depends on the range: input runs from -12 to 30, so a plain 9 is sent as 0.5.
    param.setValueNotifyingHost (param.convertTo0to1 (plain));
}

// Lists floats first, then switches, then choices. The position in this list is the index expected
// on the host's side.
std::vector<std::string> tableIdsInOrder()
{
    std::vector<std::string> ids;
    for (const auto& spec : floats)
        ids.emplace_back (spec.id);
    for (const auto& spec : switches)
        ids.emplace_back (spec.id);
    for (const auto& spec : choices)
        ids.emplace_back (spec.id);
    return ids;
}
} // namespace

TEST (ParameterLayout, HostSeesTheTableInOrder)
{
    MarvokAudioProcessor p;
    const auto expected = tableIdsInOrder();
    const auto& params = p.getParameters();
    // Stops the test on a size mismatch, since the loop below indexes the host's list by the
    // table's positions.
    ASSERT_EQ ((size_t) params.size(), expected.size());
    // The literal count makes adding or removing a table row a deliberate change here too.
    ASSERT_EQ (expected.size(), 23u);

    for (size_t i = 0; i < expected.size(); ++i)
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (params[(int) i]);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->getParameterID().toStdString(), expected[i]) << "position " << i;
    }
}

TEST (ParameterLayout, FloatParametersMatchTheTable)
{
    MarvokAudioProcessor p;
    for (const auto& spec : floats)
    {
        SCOPED_TRACE (spec.id);
        auto* param = dynamic_cast<juce::AudioParameterFloat*> (&parameter (p, spec.id));
        ASSERT_NE (param, nullptr);
        const auto& range = param->getNormalisableRange();
        // 100 is the maximum length asked for, ample room so that the name is not cut before the
        // comparison.
        EXPECT_EQ (param->getName (100), spec.name);
        EXPECT_EQ (range.start, spec.start);
        EXPECT_EQ (range.end, spec.end);
        EXPECT_EQ (range.interval, spec.interval);
        // A skew of 1 makes the range linear, which the midpoints in NormalisedValuesMapLinearly
        // depend on.
        EXPECT_EQ (range.skew, 1.0f);
        EXPECT_FALSE (range.symmetricSkew);
        EXPECT_EQ (param->getLabel(), spec.label);
        EXPECT_EQ (param->getVersionHint(), spec.versionHint);
        EXPECT_TRUE (param->isAutomatable());
        EXPECT_FALSE (param->isMetaParameter());
        EXPECT_FALSE (param->isDiscrete());
        EXPECT_FALSE (param->isBoolean());
        EXPECT_EQ (param->getCategory(), juce::AudioProcessorParameter::genericParameter);
    }
    // These literals do not come from the table, so they still catch a wrong edit there that the
    // loop would follow.
    EXPECT_EQ (parameter (p, "input").getVersionHint(), 2);
    EXPECT_EQ (parameter (p, "master").getVersionHint(), 2);
    EXPECT_EQ (parameter (p, "odTone").getLabel(), "");
    EXPECT_EQ (parameter (p, "hpCut").getLabel(), "Hz");
}

TEST (ParameterLayout, SwitchesAndChoicesMatchTheTable)
{
    MarvokAudioProcessor p;
    for (const auto& spec : switches)
    {
        SCOPED_TRACE (spec.id);
        // The cast checks the concrete type as well; a float parameter from 0 to 1 would give null
        // and stop the test.
        auto* param = dynamic_cast<juce::AudioParameterBool*> (&parameter (p, spec.id));
        ASSERT_NE (param, nullptr);
        EXPECT_EQ (param->getName (100), spec.name);
        EXPECT_EQ (param->getLabel(), "");
        EXPECT_EQ (param->getVersionHint(), 1);
    }
    for (const auto& spec : choices)
    {
        SCOPED_TRACE (spec.id);
        auto* param = dynamic_cast<juce::AudioParameterChoice*> (&parameter (p, spec.id));
        ASSERT_NE (param, nullptr);
        EXPECT_EQ (param->getName (100), spec.name);
        // The lengths must agree before the loop may index both lists.
        ASSERT_EQ (param->choices.size(), spec.numChoices);
        for (int i = 0; i < spec.numChoices; ++i)
            EXPECT_EQ (param->choices[i], spec.choices[(size_t) i]);
        EXPECT_EQ (param->getVersionHint(), 1);
    }
    // Pins one name to its index. The parameter's value is an index, so reordering the list would
    // change what an existing value selects.
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice&> (parameter (p, "cabinet")).choices[3],
               "Cab6_Twin_Sparkle_48k_24bit.wav");
}

TEST (ParameterLayout, FreshInstanceReadsEveryDefaultExactly)
{
    MarvokAudioProcessor p;
    // Compares exactly, so a default that changes in the trip through the normalised range fails.
    for (const auto& spec : floats)
        EXPECT_EQ (p.getParameterValue (spec.id), spec.defaultValue) << spec.id;
    for (const auto& spec : switches)
        EXPECT_EQ (p.getParameterValue (spec.id), spec.defaultValue ? 1.0f : 0.0f) << spec.id;
    for (const auto& spec : choices)
        EXPECT_EQ (p.getParameterValue (spec.id), (float) spec.defaultIndex) << spec.id;

    // The values the host is told agree with the store.
    for (const auto& spec : floats)
    {
        auto& param = parameter (p, spec.id);
        // Goes through the parameter's own normalised value instead of getParameterValue, and must
        // land on the same default.
        EXPECT_EQ (param.convertFrom0to1 (param.getValue()), spec.defaultValue) << spec.id;
    }
}

TEST (ParameterLayout, WrittenValuesAreSnappedAndClamped)
{
    struct Case
    {
        const char* id;
        float written;
        float readBack;
    };
    // Covers both rules: -60.3 snaps to the nearest half step, -60.5, while hpCut 200 is held at
    // its upper end, 150. Choices behave alike: mode 7 stops at the last index, 2, and 1.4 rounds
    // to 1.
    const Case cases[] {
        { "gateThreshold", -60.3f, -60.5f }, { "lpCut", 9504.0f, 9500.0f }, { "hpCut", 200.0f, 150.0f },
        { "input", -20.0f, -12.0f },         { "input", 30.0f, 30.0f },     { "mode", 7.0f, 2.0f },
        { "cabinet", -3.0f, 0.0f },          { "oversampling", 1.4f, 1.0f },
    };
    MarvokAudioProcessor p;
    for (const auto& c : cases)
    {
        setPlain (p, c.id, c.written);
        EXPECT_FLOAT_EQ (p.getParameterValue (c.id), c.readBack) << c.id << " written " << c.written;
    }
}

TEST (ParameterLayout, NormalisedValuesMapLinearly)
{
    struct Case
    {
        const char* id;
        float normalised;
        float plain;
    };
    // For the floats, 0.5 must give the middle of the range; for input that is (-12 + 30) / 2 = 9.
    // A switch reads 0.3 as off and 0.7 as on, never as a fraction.
    const Case cases[] {
        { "input", 0.5f, 9.0f },      { "master", 0.5f, -9.0f },     { "lpCut", 0.5f, 10000.0f },
        { "gateEnabled", 0.3f, 0.0f }, { "gateEnabled", 0.7f, 1.0f }, { "cabBypass", 0.7f, 1.0f },
        { "cabBypass", 0.3f, 0.0f },
    };
    MarvokAudioProcessor p;
    for (const auto& c : cases)
    {
        parameter (p, c.id).setValueNotifyingHost (c.normalised);
        EXPECT_FLOAT_EQ (p.getParameterValue (c.id), c.plain) << c.id << " at " << c.normalised;
    }
}

TEST (ParameterLayout, CabinetNamesAreOneSharedList)
{
    const auto& first = MarvokAudioProcessor::getCabinetNames();
    const auto& second = MarvokAudioProcessor::getCabinetNames();
    // Compares addresses, not contents: both calls must return the same list object.
    EXPECT_EQ (&first, &second);
    ASSERT_EQ (first.size(), numCabinets);
    for (int i = 0; i < numCabinets; ++i)
        EXPECT_EQ (first[i], cabinetNames[(size_t) i]);
}

TEST (ParameterLayout, UnknownIdReadsAsZero)
{
    MarvokAudioProcessor p;
    // An unknown ID gives 0 without any error, so a misspelled one looks like a parameter at zero.
    // The parameter helper above throws instead.
    EXPECT_EQ (p.getParameterValue ("noSuchParameter"), 0.0f);
    EXPECT_EQ (p.getParameterValue (""), 0.0f);
    EXPECT_EQ (p.getParameterValue ("Drive"), 0.0f); // IDs are case-sensitive
}
