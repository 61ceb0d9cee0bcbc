/*
 * Compares the parameter list a host reads from the plug-in with the processor's own tables, and
 * checks that text assignments reach plain values through the reported ranges. The first test
 * flattens the tables into expected rows and matches them by position against a bare instance. The
 * second sends assignments to a hosted instance and reads each value back as text.
 */
#include "BundleFixture.h"

#include "processor/FactoryPresets.h"
#include "processor/ParameterTable.h"

using namespace marvok;
using Steinberg::Vst::ParameterInfo;

namespace
{
struct ExpectedParameter
{
    const char* id;
    const char* name;
    const char* units;
    int stepCount;
    double defaultNormalised;
};

// The table in host order: floats, switches, choices, as the layout registers them.
std::vector<ExpectedParameter> expectedParameters()
{
    std::vector<ExpectedParameter> expected;
    // Maps the default linearly onto 0..1: a range of 0 to 36 with default 9 would give 0.25. A
    // stepCount of 0 means continuous.
    for (auto& f : params::floats)
        expected.push_back ({ f.id.text, f.name, f.label, 0, (f.defaultValue - f.start) / (f.end - f.start) });
    for (auto& s : params::switches)
        expected.push_back ({ s.id.text, s.name, "", 1, s.defaultValue ? 1.0 : 0.0 });
    // A choice of n entries has n - 1 steps, so default index 1 of 3 gives 0.5. Each choice needs
    // at least two entries, or this divides by zero.
    for (auto& c : params::choices)
        expected.push_back ({ c.id.text, c.name, "", c.numChoices - 1, (double) c.defaultIndex / (c.numChoices - 1) });
    return expected;
}

// JUCE's VST3 client numbers each parameter by the hash of its string ID, top bit cleared.
Steinberg::Vst::ParamID vstIdFor (const char* id)
{
    // The cast applies before the mask, so a negative hash becomes unsigned first: -1 gives
    // 0x7fffffff.
    return (Steinberg::Vst::ParamID) juce::String (id).hashCode() & 0x7fffffffu;
}
} // namespace

TEST_F (BundleTest, HostSeesTheLayoutThenBypassThenProgram)
{
    const auto expected = expectedParameters();
    const auto seen = makeInstance()->readParameters();
    // Fatal, because the code below indexes seen up to expected.size() + 1.
    ASSERT_EQ (seen.size(), expected.size() + 2);

    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto& e = expected[i];
        const auto& p = seen[i];
        SCOPED_TRACE (e.id);
        EXPECT_EQ (p.id, vstIdFor (e.id));
        EXPECT_EQ (p.title, e.name);
        EXPECT_EQ (p.units, e.units);
        EXPECT_EQ (p.stepCount, e.stepCount);
        EXPECT_NEAR (p.defaultNormalised, e.defaultNormalised, 1.0e-6);
        EXPECT_EQ (p.flags & (ParameterInfo::kIsBypass | ParameterInfo::kIsProgramChange), 0);
    }

    const auto& bypass = seen[expected.size()];
    EXPECT_EQ (bypass.title, "Bypass");
    EXPECT_NE (bypass.flags & ParameterInfo::kIsBypass, 0);
    EXPECT_EQ (bypass.stepCount, 1);

    const auto& program = seen[expected.size() + 1];
    EXPECT_EQ (program.title, "Program");
    EXPECT_NE (program.flags & ParameterInfo::kIsProgramChange, 0);
    EXPECT_EQ (program.stepCount, numFactoryPresets - 1);
}

TEST_F (BundleTest, PlainValuesConvertThroughTheReportedRanges)
{
    auto plugin = makeHosted();
    struct Case
    {
        const char* assignment;
        const char* text;
    };
    const Case
        accepted[] {
            { "drive=24", "24.0 dB" },     { "input=-12", "-12.0 dB" }, { "lpCut=16000", "16000 Hz" },
            { "mode=1", "Tight" },         { "oversampling=2", "8x" },  { "cabBypass=1", "On" },
            { "Amp Drive=30", "30.0 dB" }, // by name as well as by ID
        };
    for (auto& c : accepted)
    {
        SCOPED_TRACE (c.assignment);
        juce::String error;
        ASSERT_TRUE (host::applySetting (*plugin, c.assignment, error)) << error;
        // The same key is used for the lookup, so "Amp Drive=30" needs findParameter to accept
        // names too.
        const auto id = juce::String (c.assignment).upToFirstOccurrenceOf ("=", false, false);
        EXPECT_EQ (host::describeValue (*host::findParameter (*plugin, id)), c.text);
    }

    // Values out of range, a fraction for a choice, an unknown name, a missing "=" and a
    // non-number must each be refused with a message.
    for (auto* bad : { "drive=37", "drive=-0.1", "mode=3", "mode=0.5", "nosuch=1", "drive", "drive=loud" })
    {
        SCOPED_TRACE (bad);
        juce::String error;
        EXPECT_FALSE (host::applySetting (*plugin, bad, error));
        EXPECT_TRUE (error.isNotEmpty());
    }
}
