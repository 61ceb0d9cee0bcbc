#include "BundleFixture.h"

#include "host/HostState.h"
#include "host/Render.h"
#include "host/Riff.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>

using namespace marvok;

namespace
{
constexpr double rate = 48000;
constexpr int block = 256;

// Stereo, with different levels on the two sides so that both channels carry their own signal.
juce::AudioBuffer<float> stereoRiff()
{
    const auto mono = host::synthesiseRiff (rate, 1.0);
    juce::AudioBuffer<float> stereo (2, mono.getNumSamples());
    stereo.copyFrom (0, 0, mono, 0, 0, mono.getNumSamples());
    stereo.copyFrom (1, 0, mono, 0, 0, mono.getNumSamples());
    stereo.applyGain (1, 0, stereo.getNumSamples(), 0.5f);
    return stereo;
}

// A short decaying response at 44.1 kHz, so the convolution also resamples it.
void writeUserResponse (const juce::File& file)
{
    juce::AudioBuffer<float> response (1, 2048);
    juce::Random random (8);
    for (int i = 0; i < response.getNumSamples(); ++i)
        response.setSample (0, i, (random.nextFloat() * 2.0f - 1.0f) * std::exp (-(float) i / 300.0f));
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), 44100.0, 1, 24, {}, 0));
    ASSERT_NE (writer, nullptr);
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (response, 0, response.getNumSamples()));
}

// A saved state with "cabinet" at 2 that names the user file.
juce::MemoryBlock stateNaming (const juce::File& userFile, juce::AudioPluginInstance& plugin)
{
    juce::String error;
    EXPECT_TRUE (host::applySetting (plugin, "cabinet=2", error)) << error;
    const auto saved = host::getComponentState (plugin);
    auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    if (xml == nullptr)
        return {};
    xml->setAttribute ("customImpulseResponsePath", userFile.getFullPathName());
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (*xml, state);
    return state;
}

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float worst = 0;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            worst = juce::jmax (worst, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
    return worst;
}

float plainValue (juce::AudioPluginInstance& plugin, const juce::String& id)
{
    const auto state = host::getComponentState (plugin);
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize()))
        if (auto* param = xml->getChildByAttribute ("id", id))
            return (float) param->getDoubleAttribute ("value");
    return std::numeric_limits<float>::quiet_NaN();
}

// How one case sets up a fresh instance before it is prepared.
using InstanceSetup = std::function<void (juce::AudioPluginInstance&)>;

InstanceSetup program (int index, juce::StringArray settings = {})
{
    return [index, settings] (juce::AudioPluginInstance& plugin)
    {
        juce::String error;
        if (index >= 0)
        {
            ASSERT_TRUE (host::selectProgram (plugin, index, error)) << error;
        }
        for (auto& s : settings)
            ASSERT_TRUE (host::applySetting (plugin, s, error)) << error;
    };
}
} // namespace

// Every render of the same input with the same settings and block size gives the same samples,
// also when the settings name a cabinet other than the one a fresh instance starts with.
TEST_F (BundleTest, SameSettingsRenderTheSameSamplesEveryTime)
{
    const juce::TemporaryFile userFile (".wav");
    writeUserResponse (userFile.getFile());
    const auto input = stereoRiff();

    std::vector<std::pair<std::string, InstanceSetup>> cases { { "defaults", program (-1) },
                                                               { "cabinet 3", program (-1, { "cabinet=3" }) } };
    for (int k = 0; k < 7; ++k)
        cases.emplace_back ("program " + std::to_string (k), program (k));
    cases.emplace_back ("program 1, then cabBypass=1", program (1, { "cabBypass=1" }));
    // The override sets "cabinet" back to the value it had before the program.
    cases.emplace_back ("program 5, then cabinet=1", program (5, { "cabinet=1" }));
    cases.emplace_back (
        "state naming a user file", [&userFile] (juce::AudioPluginInstance& plugin)
        { ASSERT_TRUE (host::setComponentState (plugin, stateNaming (userFile.getFile(), *makeHosted()))); });

    for (auto& [name, setup] : cases)
    {
        SCOPED_TRACE (name);
        juce::AudioBuffer<float> first;
        for (int run = 0; run < 5; ++run)
        {
            auto plugin = makeHosted (rate, block);
            setup (*plugin);
            const auto rendered = host::renderThrough (*plugin, input, rate, block).output;
            if (run == 0)
                first = rendered;
            else
                EXPECT_EQ (largestDifference (first, rendered), 0.0f) << "run " << run;
        }
        EXPECT_GT (host::rmsDecibels (first), -40.0f);
    }
}

// The values set after a program hold through the whole render: the program's own report of
// its values, which the plug-in sends with its first processed block, does not undo them.
TEST_F (BundleTest, SettingsAfterAProgramHoldThroughTheRender)
{
    const auto input = stereoRiff();
    for (const auto& [index, id, value] :
         { std::tuple { 1, "cabBypass", 1.0f }, std::tuple { 5, "cabinet", 1.0f }, std::tuple { 3, "drive", 0.0f } })
    {
        SCOPED_TRACE (id);
        auto plugin = makeHosted (rate, block);
        program (index, { juce::String (id) + "=" + juce::String (value) }) (*plugin);
        host::renderThrough (*plugin, input, rate, block);
        EXPECT_EQ (plainValue (*plugin, id), value);
        EXPECT_EQ (plugin->getCurrentProgram(), index);
    }
}
