/*
 * Compares the processor's parameters, as a host sees them, with a table written out by hand. The
 * first test walks the host's list, the ID list and the table with one shared index, so a new
 * parameter has to be added at the same position in each. The next two write plain or normalised
 * values and read them back through getParameterValue, which covers snapping, clamping and the
 * linear mapping. The last one checks the list of cabinet names, which needs no processor.
 */
#include "processor/ParameterTable.h"
#include "processor/PluginProcessor.h"
#include "support/ProcessorTestHelpers.h"

#include <gtest/gtest.h>

using namespace marvok::params;
using marvok::test::setPlain;

namespace
{
// Tells hasKind which JUCE parameter class to look for; the kind also decides which of the extra
// checks on discreteness apply.
enum class Kind
{
    floating,
    onOff,
    choice
};

// The 23 parameters written out on their own, not read from the shared table, so that a wrong
// entry there is caught here.
struct Expected
{
    const char* id;
    const char* name;
    Kind kind;
    // Plain units, not normalised ones. A switch runs from 0 to 1 and a choice over its indices,
    // both with step 1, so the default 2 of "mode" means the third name, "Heavy".
    float start, end, step, defaultValue;
    const char* unit;
    // Compared exactly: "input" and "master" carry 2, the others 1.
    int versionHint;
    // Filled for choices only, with end + 1 names: "mode" ends at 2 and lists three.
    std::vector<const char*> choices;
};

// clang-format off
const std::vector<Expected> expectedParameters {
    { "input",          "Input",          Kind::floating, -12,   30,    0.1f, 0,    "dB", 2, {} },
    { "drive",          "Amp Drive",      Kind::floating,   0,   36,    0.1f, 18,   "dB", 1, {} },
    { "bass",           "Bass",           Kind::floating, -12,   18,    0.1f, 0,    "dB", 1, {} },
    { "mid",            "Mid",            Kind::floating, -20,   12,    0.1f, 0,    "dB", 1, {} },
    { "treble",         "Treble",         Kind::floating, -12,   12,    0.1f, 0,    "dB", 1, {} },
    { "presence",       "Presence",       Kind::floating,  -6,   12,    0.1f, 2,    "dB", 1, {} },
    { "depth",          "Depth",          Kind::floating,  -6,   12,    0.1f, 3,    "dB", 1, {} },
    { "master",         "Master",         Kind::floating, -30,   12,    0.1f, 0,    "dB", 2, {} },
    { "gateThreshold",  "Gate Threshold", Kind::floating, -90,  -24,    0.5f, -60,  "dB", 1, {} },
    { "odDrive",        "OD Drive",       Kind::floating,   0,   24,    0.1f, 8,    "dB", 1, {} },
    { "odTone",         "OD Tone",        Kind::floating,   0,   10,    0.1f, 5,    "",   1, {} },
    { "odLevel",        "OD Level",       Kind::floating, -12,   12,    0.1f, 6,    "dB", 1, {} },
    { "hpCut",          "High Pass",      Kind::floating,  40,  150,    1,    40,   "Hz", 1, {} },
    { "lpCut",          "Low Pass",       Kind::floating, 4000, 16000, 10,    9500, "Hz", 1, {} },
    { "gateEnabled",    "Noise Gate",     Kind::onOff,      0,    1,    1,    1,    "",   1, {} },
    { "pedalEnabled",   "Overdrive",      Kind::onOff,      0,    1,    1,    1,    "",   1, {} },
    { "cabBypass",      "Cab Bypass",     Kind::onOff,      0,    1,    1,    0,    "",   1, {} },
    { "powerEnabled",   "Power",          Kind::onOff,      0,    1,    1,    1,    "",   1, {} },
    { "tightMode",      "Tight Mode",     Kind::onOff,      0,    1,    1,    0,    "",   1, {} },
    { "limiterEnabled", "Output Limiter", Kind::onOff,      0,    1,    1,    1,    "",   1, {} },
    { "mode",           "Amp Mode",       Kind::choice,     0,    2,    1,    2,    "",   1, { "Clean", "Tight", "Heavy" } },
    { "oversampling",   "Oversampling",   Kind::choice,     0,    2,    1,    0,    "",   1, { "2x", "4x", "8x" } },
    { "cabinet",        "Cabinet",        Kind::choice,     0,    3,    1,    1,    "",   1,
      { "Cab1_Vintage_Dark_48k_24bit.wav", "Cab2_Modern_Mid_48k_24bit.wav", "Cab3_Bright_Edge_48k_24bit.wav",
        "Cab6_Twin_Sparkle_48k_24bit.wav" } },
};
// clang-format on

bool hasKind (juce::RangedAudioParameter& parameter, Kind kind)
{
    // There is no default label, so a compiler can warn when a new Kind has no case here.
    switch (kind)
    {
        case Kind::floating: return dynamic_cast<juce::AudioParameterFloat*> (&parameter) != nullptr;
        case Kind::onOff: return dynamic_cast<juce::AudioParameterBool*> (&parameter) != nullptr;
        case Kind::choice: return dynamic_cast<juce::AudioParameterChoice*> (&parameter) != nullptr;
    }
    // Reached only with a value outside the enumerators; it then counts as a mismatch.
    return false;
}
} // namespace

// The host's list, each parameter's ID, class, name, range, step, default, unit and version, and
// the typed reference the processor took for each ID.
TEST (ParameterLayout, HostSeesTheWrittenOutParametersInOrder)
{
    MarvokAudioProcessor p;
    const auto& hosted = p.getParameters();
    // Both size checks are fatal because the loop uses one index for the host's list, allIds and
    // the table; a shorter list would be read past its end.
    ASSERT_EQ (hosted.size(), 23);
    ASSERT_EQ (expectedParameters.size(), allIds.size());

    for (size_t i = 0; i < expectedParameters.size(); ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.id);
        // The host's list holds pointers to a base class without range or ID, hence the cast. A
        // null result ends the test before the pointer is used.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (hosted[(int) i]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterID(), expected.id);
        // Compares characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ (allIds[i].text, expected.id);
        // Compares addresses: the reference looked up by ID must be the very object the host
        // holds, not one with equal properties.
        EXPECT_EQ (&p.parameters[allIds[i]], parameter);
        EXPECT_TRUE (hasKind (*parameter, expected.kind));
        // The argument is a maximum length, well above the longest name, so nothing is cut off.
        EXPECT_EQ (parameter->getName (100), expected.name);

        const auto& range = parameter->getNormalisableRange();
        EXPECT_EQ (range.start, expected.start);
        EXPECT_EQ (range.end, expected.end);
        EXPECT_EQ (range.interval, expected.step);
        // A skew of 1 without symmetric skew makes the mapping linear, which the midpoint values
        // in NormalisedValuesMapLinearly depend on.
        EXPECT_EQ (range.skew, 1.0f);
        EXPECT_FALSE (range.symmetricSkew);
        EXPECT_EQ (p.getParameterValue (allIds[i]), expected.defaultValue) << "a fresh instance reads its default";
        // The host holds a value from 0 to 1. Drive's default of 18 in a range of 0 to 36 is held
        // as 0.5 and has to convert back to exactly 18.
        EXPECT_EQ (parameter->convertFrom0to1 (parameter->getValue()), expected.defaultValue) << "as the host is told";
        EXPECT_EQ (parameter->getLabel(), expected.unit);
        EXPECT_EQ (parameter->getVersionHint(), expected.versionHint);
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());
        EXPECT_EQ (parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);

        if (expected.kind == Kind::floating)
        {
            EXPECT_FALSE (parameter->isDiscrete());
            EXPECT_FALSE (parameter->isBoolean());
        }

        // Goes by the actual class, not the expected kind, so a choice parameter listed as another
        // kind also fails on its count of names.
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
        {
            // The loop below runs over the expected names only, so a surplus name in the parameter
            // would go unnoticed without this check.
            ASSERT_EQ ((size_t) choice->choices.size(), expected.choices.size());
            for (size_t c = 0; c < expected.choices.size(); ++c)
                EXPECT_EQ (choice->choices[(int) c], expected.choices[c]);
        }
    }
}

TEST (ParameterLayout, WrittenValuesAreSnappedAndClamped)
{
    struct Case
    {
        ParameterId id;
        float written;
        float readBack;
    };
    // Steps count from the start of the range: -60.3 lies 59.4 steps of 0.5 above -90, which
    // rounds to 59 and gives -60.5. Likewise 9504 is 550.4 steps of 10 above 4000 and becomes
    // 9500. Values outside the range stop at its nearer end, and 30 for the input shows that the
    // end itself is allowed.
    const Case cases[] {
        { id::gateThreshold, -60.3f, -60.5f }, { id::lpCut, 9504.0f, 9500.0f },  { id::hpCut, 200.0f, 150.0f },
        { id::input, -20.0f, -12.0f },         { id::input, 30.0f, 30.0f },      { id::mode, 7.0f, 2.0f },
        { id::cabinet, -3.0f, 0.0f },          { id::oversampling, 1.4f, 1.0f },
    };
    MarvokAudioProcessor p;
    for (const auto& c : cases)
    {
        setPlain (p, c.id, c.written);
        // Compares with a small tolerance, since the value passes through the 0 to 1 form and
        // back.
        EXPECT_FLOAT_EQ (p.getParameterValue (c.id), c.readBack) << c.id.text << " written " << c.written;
    }
}

TEST (ParameterLayout, NormalisedValuesMapLinearly)
{
    struct Case
    {
        ParameterId id;
        float normalised;
        float plain;
    };
    // The midpoint of -12 to 30 is -12 + 21 = 9, that of -30 to 12 is -9, and that of 4000 to
    // 16000 is 10000. Switches round to the nearer end. For each switch the first case moves it
    // away from its default, so a write that had no effect would show.
    const Case cases[] {
        { id::input, 0.5f, 9.0f },       { id::master, 0.5f, -9.0f },     { id::lpCut, 0.5f, 10000.0f },
        { id::gateEnabled, 0.3f, 0.0f }, { id::gateEnabled, 0.7f, 1.0f }, { id::cabBypass, 0.7f, 1.0f },
        { id::cabBypass, 0.3f, 0.0f },
    };
    MarvokAudioProcessor p;
    for (const auto& c : cases)
    {
        // Writes the host's form directly, without the conversion from a plain value that the test
        // above goes through.
        p.parameters[c.id].setValueNotifyingHost (c.normalised);
        EXPECT_FLOAT_EQ (p.getParameterValue (c.id), c.plain) << c.id.text << " at " << c.normalised;
    }
}

TEST (ParameterLayout, CabinetNamesAreOneSharedList)
{
    const auto& first = MarvokAudioProcessor::getCabinetNames();
    const auto& second = MarvokAudioProcessor::getCabinetNames();
    // The addresses must match. A getter returning by value would still compile with these
    // references, but would yield two separate objects.
    EXPECT_EQ (&first, &second);
    ASSERT_EQ (first.size(), numCabinets);
    for (int i = 0; i < numCabinets; ++i)
        EXPECT_EQ (first[i], cabinetNames[(size_t) i]);
}
