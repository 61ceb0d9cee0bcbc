#include "unit/CabinetTestFiles.h"
#include "unit/ChainTestRig.h"

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <thread>

using namespace marvok::test;

namespace
{
bool writeUnitImpulse (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, 1, 24, {}, 0));
    if (writer == nullptr)
        return false;
    juce::AudioBuffer<float> samples (1, 32);
    samples.clear();
    samples.setSample (0, 0, 1.0f);
    return writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples());
}

// Processes silent blocks, as a host would, until the convolution runs a response of that size.
bool waitForImpulseResponseSize (ChainRig& rig, int size, int blockSize)
{
    juce::AudioBuffer<float> silence (2, blockSize);
    for (int attempt = 0; attempt < 1000; ++attempt)
    {
        silence.clear();
        rig.process (silence);
        if (rig->getCabinetConvolution().getCurrentIRSize() == size)
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    return false;
}

double largestDifference (const Signal& a, const Signal& b, float scaleB, int shift)
{
    double worst = 0.0;
    for (size_t i = 64; i + 64 < a.size(); ++i)
        worst = std::max (worst, std::abs ((double) a[i] - scaleB * (double) b[(size_t) ((int) i + shift)]));
    return worst;
}

TEST (ChainCabinet, UnitImpulseResponseNullsAgainstTheBypassAtTheSameLatency)
{
    const juce::TemporaryFile temporary (".wav");
    ASSERT_TRUE (writeUnitImpulse (temporary.getFile()));

    // Quiet and clean, so the output section works in its linear range and scaling commutes with it.
    const auto quiet = [] (ChainRig& rig) {
        rig.set ("input", -12.0f)
            .set ("mode", 0)
            .set ("master", -30.0f)
            .set ("limiterEnabled", 0)
            .set ("gateEnabled", 0);
    };

    ChainRig convolved, bypassed;
    quiet (convolved);
    quiet (bypassed);
    bypassed.set ("cabBypass", 1).prepare (48000.0, 256);
    convolved.prepare (48000.0, 256);
    ASSERT_TRUE (convolved->cabinetSelector.loadCustomImpulseResponse (temporary.getFile()));
    ASSERT_TRUE (waitForImpulseResponseSize (convolved, 1, 256));
    // A new preparation keeps the response, installs it without a crossfade and clears the states.
    convolved.prepare (48000.0, 256);
    ASSERT_EQ (convolved->getLatencySamples(), bypassed->getLatencySamples());

    const auto input = pluckedString (220.0f, 48000.0, 12000, 0.002f);
    const auto a = convolved.render (input, 256);
    const auto b = bypassed.render (input, 256);

    // The convolution normalises a single impulse to 0.125 (its energy normalisation).
    const float gain = 0.125f;
    const double level = peak (b) * gain;
    ASSERT_GT (level, 1e-6);
    EXPECT_LT (largestDifference (a, b, gain, 0), 1e-4 * level);
    // A one-sample misalignment would be far outside that margin.
    EXPECT_GT (largestDifference (a, b, gain, 1), 1e-2 * level);
}
// A cabinet already due when the processor is prepared plays from the first block: the render
// equals one whose convolution was handed that response directly before its preparation.
TEST (ChainCabinet, CabinetDueAtPreparationIsTheResponseOfTheFirstBlock)
{
    const ScratchDirectory scratch;
    const auto userFile = writeWav (scratch / "due.wav", 3000, 44100.0);

    using Setup = std::function<void (ChainRig&)>;
    const std::vector<std::pair<const char*, Setup>> cases {
        { "cabinet moved to 3", [] (ChainRig& rig) { rig.set ("cabinet", 3); } },
        { "program 5", [] (ChainRig& rig) { rig->setCurrentProgram (5); } },
        // Program 4 keeps cabinet 1 but makes it due again.
        { "program 4", [] (ChainRig& rig) { rig->setCurrentProgram (4); } },
        { "user file",
          [&userFile] (ChainRig& rig) { ASSERT_TRUE (rig->cabinetSelector.loadCustomImpulseResponse (userFile)); } },
    };

    const auto input = pluckedString (110.0f, 48000.0, 24000, 0.5f);
    for (const auto& [name, setup] : cases)
    {
        SCOPED_TRACE (name);
        ChainRig due, reference;
        setup (due);
        setup (reference);
        // The reference's switch hands the response to the convolution before preparation by
        // hand, so its preparation finds nothing due.
        ASSERT_TRUE (reference->cabinetSelector.switchForBlock());

        due.prepare (48000.0, 256);
        reference.prepare (48000.0, 256);

        const auto a = due.render (input, 256);
        const auto b = reference.render (input, 256);
        ASSERT_GT (peak (b), 1e-3);
        EXPECT_EQ (a, b);
    }
}
} // namespace
