// libFuzzer target for the user impulse-response loader: every input is written to a scratch
// ".wav" file, which the cabinet selector then checks and decodes (loadCustomImpulseResponse), as when a
// user picks a file or a restored state names one. Beyond ASan's checks, it aborts when a refused file changed
// the selection, or when an accepted one is not what the convolution can take: one channel of
// finite samples, within the length and rate limits, not silent. An accepted file is then handed
// to the convolution and built there, as preparation does, so its trimming, normalising and
// resampling run on it too, and an impulse through it must come out finite.
#include "fuzz/FuzzSupport.h"
#include "processor/PluginProcessor.h"
#include "processor/UserImpulseResponse.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{
struct Harness
{
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<MarvokAudioProcessor> processor = std::make_unique<MarvokAudioProcessor>();
    // One scratch file per fuzzing process, since libFuzzer may run several side by side.
    juce::File scratch = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getChildFile ("marvok-fuzz-ir-" + juce::String (juce::Time::currentTimeMillis()) + "-"
                                            + juce::String (juce::Random::getSystemRandom().nextInt()) + ".wav");

    ~Harness() { scratch.deleteFile(); }
};

void check (bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf (stderr, "user impulse-response invariant broken: %s\n", what);
    std::abort();
}

bool operator== (const marvok::CabinetSelector::View& a, const marvok::CabinetSelector::View& b)
{
    return a.customIrActive == b.customIrActive && a.loadedCabinetIndex == b.loadedCabinetIndex
           && a.customIrCabinetIndex == b.customIrCabinetIndex && a.userFileWaiting == b.userFileWaiting
           && a.userFileFrames == b.userFileFrames;
}

juce::var pathIn (const MarvokAudioProcessor& p)
{
    return p.apvts.state.getProperty (marvok::CabinetSelector::pathProperty);
}

// Overwritten in place: cheaper than a new file per input.
bool writeScratch (const juce::File& file, const uint8_t* data, size_t size)
{
    juce::FileOutputStream out (file);
    return out.openedOk() && out.setPosition (0) && out.truncate().wasOk() && out.write (data, size);
}

// What the decoder gives for an accepted file is what the convolution will be handed.
void checkDecoded (const juce::AudioBuffer<float>& samples, double rate)
{
    using namespace marvok::userir;
    check (rate >= minimumSampleRate && rate <= maximumSampleRate, "an accepted file's rate lies outside the limits");
    check (samples.getNumChannels() == 1 && samples.getNumSamples() > 0, "an accepted file holds no single channel");
    check (samples.getNumSamples() <= maximumSeconds * rate, "an accepted file is too long");

    float peak = 0.0f;
    for (int i = 0; i < samples.getNumSamples(); ++i)
    {
        check (std::isfinite (samples.getSample (0, i)), "an accepted file holds a sample that is not finite");
        peak = juce::jmax (peak, std::abs (samples.getSample (0, i)));
    }
    check (peak >= silenceThreshold, "an accepted file is silent");
}

void checkAccepted (MarvokAudioProcessor& p, const juce::File& file, int frames)
{
    const auto view = p.cabinetSelector.view();
    check (view.customIrActive && view.userFileWaiting && view.userFileFrames == frames,
           "an accepted file is not the one waiting for the convolution");
    check (pathIn (p).toString() == file.getFullPathName(), "an accepted file's path is not in the state");

    // Preparation's hand-over and the convolution's own build of what is queued.
    auto& convolution = p.getCabinetConvolution();
    p.cabinetSelector.switchBeforePreparation();
    convolution.prepare ({ 48000.0, 64, 2 });
    check (convolution.getCurrentIRSize() > 0, "the convolution built no response from an accepted file");

    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    block.setSample (0, 0, 1.0f);
    block.setSample (1, 0, 1.0f);
    juce::dsp::AudioBlock<float> audio (block);
    convolution.process (juce::dsp::ProcessContextReplacing<float> (audio));
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < block.getNumSamples(); ++i)
            check (std::isfinite (block.getSample (ch, i)),
                   "the convolution of an accepted file gives a sample that is not finite");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& harness = marvok::fuzz::harness<Harness>();
    auto& p = *harness.processor;
    const auto& file = harness.scratch;

    // Each input starts from a built-in cabinet that is due, with no file waiting.
    p.cabinetSelector.selectBuiltInCabinet (1);
    check (writeScratch (file, data, size), "the scratch file could not be written");

    juce::AudioBuffer<float> samples;
    double rate = 0.0;
    const auto decodes = marvok::userir::readUserImpulseResponse (file, samples, rate);
    if (decodes)
        checkDecoded (samples, rate);

    const auto before = p.cabinetSelector.view();
    const auto pathBefore = pathIn (p);
    const auto accepted = p.cabinetSelector.loadCustomImpulseResponse (file);
    check (accepted == decodes, "the selector and the decoder disagree about a file");
    if (accepted)
        checkAccepted (p, file, samples.getNumSamples());
    else
        check (p.cabinetSelector.view() == before && pathIn (p) == pathBefore, "a refused file changed the selection");
    return 0;
}
