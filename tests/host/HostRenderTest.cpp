/*
 * Renders a synthesised riff through the plug-in and checks the level, latency and alignment of
 * the result. The expected latency is worked out here from JUCE's oversamplers, and both the
 * in-process renders and the command-line tool's summary are held to it. The last test runs the
 * tool as a child process, where the render needs the riff file written by the run before it.
 */
#include "BundleFixture.h"

#include "host/Render.h"
#include "host/Riff.h"

#include <juce_dsp/juce_dsp.h>

using namespace marvok;

namespace
{
// The latency the chain must report: the largest of its three oversamplers' latencies, each
// rounded up, for oversamplers built as the chain builds them.
int expectedLatency()
{
    int latency = 0;
    // Stages 1 to 3 oversample by 2, 4 and 8. Taking the largest gives one figure that holds
    // whichever factor is selected.
    for (size_t stages = 1; stages <= 3; ++stages)
    {
        // The last two arguments ask for maximum filter quality and an integer latency. They must
        // match the chain's, since they can change the figure.
        juce::dsp::Oversampling<float> os (2, stages, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true,
                                           true);
        os.initProcessing (512);
        latency = juce::jmax (latency, (int) std::ceil (os.getLatencyInSamples()));
    }
    return latency;
}

bool allFinite (const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (!std::isfinite (b.getSample (ch, i)))
                return false;
    return true;
}
} // namespace

TEST_F (BundleTest, RenderOfTheRiffRuns)
{
    auto plugin = makeHosted();
    const auto riff = host::synthesiseRiff (48000, 1.0);
    const auto r = host::renderThrough (*plugin, riff, 48000, 512);

    EXPECT_EQ (r.output.getNumChannels(), riff.getNumChannels());
    EXPECT_EQ (r.output.getNumSamples(), riff.getNumSamples());
    EXPECT_TRUE (allFinite (r.output));
    // This floor catches a silent output, which would pass both the finite check and the peak
    // limit.
    EXPECT_GT (host::rmsDecibels (r.output), -40.0f);
    EXPECT_LE (host::peakDecibels (r.output), 0.0f); // the limiter is on by default
    EXPECT_GT (r.seconds, 0.0);
}

TEST_F (BundleTest, LatencyAtEachRateIsWhatTheHostSeesAndTheOutputIsAligned)
{
    const auto expected = expectedLatency();
    // With a latency of zero the shifted comparison below would prove nothing.
    ASSERT_GT (expected, 0);
    // The same samples serve all three rates, since the test compares sample positions and not
    // pitch or duration.
    const auto riff = host::synthesiseRiff (96000, 0.25);

    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        EXPECT_EQ (makeInstance()->readLatency (rate, 256), expected);

        auto plugin = makeHosted (rate, 256);
        juce::String error;
        // The bypassed cabinet keeps both renders free of the convolution's background loading.
        ASSERT_TRUE (host::applySetting (*plugin, "cabBypass=1", error)) << error;
        // One instance makes both renders, so the exact match below also needs the first to leave
        // nothing behind that alters the second.
        const auto aligned = host::renderThrough (*plugin, riff, rate, 256, true);
        const auto raw = host::renderThrough (*plugin, riff, rate, 256, false);
        EXPECT_EQ (aligned.latency, expected);
        EXPECT_EQ (raw.latency, expected);

        // JUCE's own view catches up once the plug-in's latency notice has been delivered.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_EQ (plugin->getLatencySamples(), expected);

        // Sample n of the aligned render is sample n + latency of the raw one.
        const auto n = riff.getNumSamples();
        ASSERT_EQ (aligned.output.getNumSamples(), n);
        int mismatches = 0;
        // Stops early so that i + expected stays inside the raw render: with n = 24000 and a
        // latency of 5, the last i is 23994. Counting mismatches gives one failure instead of
        // thousands.
        for (int i = 0; i + expected < n; ++i)
            mismatches += aligned.output.getSample (0, i) != raw.output.getSample (0, i + expected) ? 1 : 0;
        EXPECT_EQ (mismatches, 0);
        EXPECT_GT (host::rmsDecibels (aligned.output), -60.0f);
    }
}

TEST_F (BundleTest, HostProgramRendersARiffAndSummarises)
{
    const auto tool = juce::File (MARVOK_HOST_TOOL_PATH);
    ASSERT_TRUE (tool.existsAsFile());
    juce::TemporaryFile riff (".wav"), out (".wav");

    const auto run = [&tool] (juce::StringArray args)
    {
        args.insert (0, tool.getFullPathName());
        juce::ChildProcess child;
        // EXPECT is needed here because gtest's ASSERT macros return void, while this lambda
        // returns a pair.
        EXPECT_TRUE (child.start (args, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
        // Drain the output before waiting, or a child that fills the pipe would block while this
        // side waits for it to exit.
        const auto text = child.readAllProcessOutput();
        child.waitForProcessToFinish (60000);
        return std::pair { (int) child.getExitCode(), text };
    };

    auto [riffCode, riffText] = run ({ "riff", riff.getFile().getFullPathName(), "--seconds", "0.5" });
    ASSERT_EQ (riffCode, 0) << riffText;

    auto [code, text] =
        run ({ "render", bundle().getFullPathName(), riff.getFile().getFullPathName(), out.getFile().getFullPathName(),
               "--set", "drive=30", "--set", "oversampling=2", "--rate", "44100", "--block", "100" });
    ASSERT_EQ (code, 0) << text;
    for (auto* line : { "peak:", "rms:", "processing:", "block 100", "44100 Hz" })
        EXPECT_TRUE (text.contains (line)) << line << " missing from\n" << text;
    EXPECT_TRUE (text.contains ("latency:    " + juce::String (expectedLatency()) + " samples")) << text;

    juce::AudioBuffer<float> rendered;
    double rate = 0;
    juce::String error;
    ASSERT_TRUE (host::readWav (out.getFile(), rendered, rate, error)) << error;
    EXPECT_EQ (rate, 44100.0);
    // Half a second is 24000 samples at 48 kHz but 22050 at 44.1 kHz, so the count shows that
    // --rate does not resample the riff and that the latency adds no length.
    EXPECT_EQ (rendered.getNumSamples(), 24000);

    auto [badCode, badText] = run ({ "render", bundle().getFullPathName(), riff.getFile().getFullPathName(),
                                     out.getFile().getFullPathName(), "--set", "drive=99" });
    EXPECT_EQ (badCode, 1);
    EXPECT_TRUE (badText.contains ("drive")) << badText;
}
