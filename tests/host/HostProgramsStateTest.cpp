#include "BundleFixture.h"

#include "host/HostState.h"
#include "processor/FactoryPresets.h"
#include "processor/ParameterTable.h"

using namespace marvok;

namespace
{
// Plain parameter values from the processor's own block inside a component state.
std::map<juce::String, double> plainValuesIn (const juce::MemoryBlock& componentState)
{
    // The reader takes the XML length from the block's header, so the framework's data after it
    // does no harm. Unreadable bytes give an empty map, on which a caller's at() throws.
    std::map<juce::String, double> values;
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (componentState.getData(), (int) componentState.getSize()))
        for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
            values[param->getStringAttribute ("id")] = param->getDoubleAttribute ("value");
    return values;
}

// ASSERT_TRUE returns from this helper only. The calling test is marked as failed but carries on
// with its next line.
void set (juce::AudioPluginInstance& plugin, const juce::String& assignment)
{
    juce::String error;
    ASSERT_TRUE (host::applySetting (plugin, assignment, error)) << error;
}

// The plain value a program gives a parameter.
double programValue (const FactoryPreset& preset, params::ParameterId id)
{
    for (const auto& write : programWrites (preset))
        if (write.parameter.index == id.index)
            return write.value;
    throw std::invalid_argument (id.text);
}
} // namespace

TEST_F (BundleTest, ProgramListCarriesTheFactoryNames)
{
    const auto lists = makeInstance()->readProgramLists();
    ASSERT_EQ (lists.size(), 1u);
    EXPECT_EQ (lists[0].name, "Factory Presets");
    ASSERT_EQ (lists[0].programs.size(), numFactoryPresets);
    for (int k = 0; k < numFactoryPresets; ++k)
        EXPECT_EQ (lists[0].programs[k], getFactoryPresetTable()[(size_t) k].name);
}

TEST_F (BundleTest, ProgramChosenByNormalisedValueSetsItsValues)
{
    auto plugin = makeHosted();
    set (*plugin, "powerEnabled=0");
    set (*plugin, "limiterEnabled=0");

    // Program 0 first: a fresh instance already reports it, and it must still apply ("master" 3 dB).
    for (int k : { 0, 1, 2, 3, 4, 5, 6, 0 })
    {
        SCOPED_TRACE ("program " + std::to_string (k));
        juce::String error;
        ASSERT_TRUE (host::selectProgram (*plugin, k, error)) << error;
        const auto values = plainValuesIn (host::getComponentState (*plugin));
        ASSERT_EQ ((int) values.size(), params::numParameters);

        for (auto& [id, expected] : programWrites (getFactoryPresetTable()[(size_t) k]))
            EXPECT_NEAR (values.at (id.text), expected, 1.0e-4) << id.text;
        EXPECT_EQ (values.at ("limiterEnabled"), 0.0); // programs leave the limiter alone
        EXPECT_EQ (plugin->getCurrentProgram(), k);
    }
}

TEST_F (BundleTest, ComponentStateRoundTripRestoresEveryParameter)
{
    // Every parameter away from its default, and the framework's own bypass on.
    auto source = makeHosted();
    for (auto& f : params::floats)
        set (*source, juce::String (f.id.text) + "=" + juce::String (f.defaultValue == f.end ? f.start : f.end));
    for (auto& s : params::switches)
        set (*source, juce::String (s.id.text) + "=" + (s.defaultValue ? "0" : "1"));
    for (auto& c : params::choices)
        set (*source, juce::String (c.id.text) + "=" + juce::String (c.defaultIndex == 0 ? c.numChoices - 1 : 0));
    set (*source, "Bypass=1");
    const auto state = host::getComponentState (*source);

    // The processor's "VC2!" block first, then the framework's private data holding the bypass.
    ASSERT_GT (state.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (state.getData()), 4), "VC2!");
    const auto xmlLength = (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (state.getData()) + 4);
    ASSERT_LT (9 + xmlLength, state.getSize());
    EXPECT_EQ (state[8 + xmlLength], 0);
    const std::string rest (static_cast<const char*> (state.getData()) + 9 + xmlLength,
                            state.getSize() - 9 - xmlLength);
    EXPECT_NE (rest.find ("JUCEPrivateData"), std::string::npos);
    EXPECT_NE (rest.find ("Bypass"), std::string::npos);

    // Restored the way a DAW reopens a project: a fresh component and controller get the bytes.
    auto restored = makeInstance();
    ASSERT_TRUE (restored->setComponentState (state));
    const auto seen = restored->readParameters();
    ASSERT_EQ ((int) seen.size(), source->getParameters().size());
    for (size_t i = 0; i < seen.size(); ++i)
    {
        auto* original = source->getParameters()[(int) i];
        SCOPED_TRACE (original->getName (64).toStdString());
        if (seen[i].title == "Program")
            continue;
        EXPECT_NEAR (restored->getController().getParamNormalized (seen[i].id), original->getValue(), 1.0e-6);
        EXPECT_NE (std::abs (original->getValue() - seen[i].defaultNormalised), 0.0); // really moved
    }
    EXPECT_TRUE (restored->getComponentState() == state);
}

TEST_F (BundleTest, ProgramZeroOnAFreshInstanceIsNotAppliedAgain)
{
    auto plugin = makeHosted();
    auto* program = host::findParameter (*plugin, "Program");
    ASSERT_NE (program, nullptr);
    const auto masterAfter = [&plugin] (float programValue, juce::AudioProcessorParameter& param)
    {
        param.setValueNotifyingHost (programValue);
        return plainValuesIn (host::getComponentState (*plugin)).at ("master");
    };

    // The framework calls the processor only when the index differs from the current one (0).
    EXPECT_EQ (masterAfter (0.0f, *program), 0.0);
    EXPECT_EQ (masterAfter (2.0f / 6.0f, *program), programValue (getFactoryPresetTable()[2], params::id::master));
    EXPECT_EQ (masterAfter (0.0f, *program), programValue (getFactoryPresetTable()[0], params::id::master));
}
