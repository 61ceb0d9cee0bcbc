/*
 * Feeds an audio buffer through a hosted plug-in block by block, and holds the level meters and
 * file helpers that go with such a render. renderThrough settles the bus layout, prepares the
 * plug-in and only then reads its latency, because that number sets how many blocks are run and
 * how far the output is shifted. Both meters end in toDecibels, so silence and an empty buffer
 * read as minus infinity. The file functions return false and fill the error string on failure.
 */
#include "host/Render.h"
#include "host/OutputFile.h"
#include "host/ParameterFlush.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

namespace marvok::host
{
namespace
{
// Asks for one input and one output bus of the same width and returns false if the plug-in refuses
// that layout.
bool useChannelCount (juce::AudioPluginInstance& plugin, int channels)
{
    const auto set = juce::AudioChannelSet::canonicalChannelSet (channels);
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    return plugin.setBusesLayout (layout);
}

// JUCE's VST3 host reads the latency just before activating the component, which is when the
// plug-in prepares and sets it; the change arrives later through restartComponent. Ask the
// processor itself once it is active.
int activeLatency (juce::AudioPluginInstance& plugin)
{
    // The pointer is null when there is no VST3 component or it lacks this interface, and JUCE's
    // own figure is used instead. The reported value is unsigned, so one too large for an int
    // turns negative in the cast and counts as 0.
    if (Steinberg::FUnknownPtr<Steinberg::Vst::IAudioProcessor> processor { findVst3Component (plugin) })
        return juce::jmax (0, (int) processor->getLatencySamples());
    return plugin.getLatencySamples();
}

float toDecibels (double gain)
{
    // A gain of 0.5 gives 20 * log10(0.5), about -6.02 dB. Zero is caught before the logarithm.
    return gain > 0 ? (float) (20.0 * std::log10 (gain)) : -std::numeric_limits<float>::infinity();
}
} // namespace

// blockSize must be above zero because it is the loop's step, and the input needs at least one
// channel. With 1000 input samples, a latency of 100 and blocks of 512, total is 1100 and the
// blocks hold 512, 512 and 76 samples.
RenderResult renderThrough (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input, double sampleRate,
                            int blockSize, bool compensateLatency, const BeforeBlock& beforeBlock)
{
    const auto channels = input.getNumChannels();
    // A plug-in may refuse mono, so a rejected layout is followed by a try in stereo. The answer
    // to that second try is not checked; the buffer width below comes from the channel totals the
    // plug-in really has.
    if (!useChannelCount (plugin, channels))
        useChannelCount (plugin, 2);
    // Set before prepareToPlay, so the plug-in is already in offline mode when it is prepared.
    plugin.setNonRealtime (true);
    plugin.prepareToPlay (sampleRate, blockSize);

    RenderResult result;
    result.latency = activeLatency (plugin);
    const auto skip = compensateLatency ? result.latency : 0;
    const auto length = input.getNumSamples();
    const auto total = length + skip;
    // processBlock works in place, so the buffer must be as wide as the larger of the plug-in's
    // input and output sides.
    const auto busChannels =
        juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels(), channels);

    result.output.setSize (channels, length);
    result.output.clear();
    juce::AudioBuffer<float> block (busChannels, blockSize);
    juce::MidiBuffer midi;
    double ticks = 0;

    for (int start = 0; start < total; start += blockSize)
    {
        const auto n = juce::jmin (blockSize, total - start);
        // The last argument keeps the memory already allocated, so a shorter last block costs no
        // reallocation. The clear then removes the previous block's output, which would otherwise
        // be fed back in.
        block.setSize (busChannels, n, false, false, true);
        block.clear();
        for (int ch = 0; ch < busChannels; ++ch)
        {
            // Input left for this block. In the example above, the block at 512 gets 488 samples
            // and the one at 1024 gets none, since 1000 - 1024 is clamped to 0; the rest stays
            // silent and pushes out the delayed tail.
            const auto available = juce::jlimit (0, n, length - start);
            // Channels beyond the input's last one repeat it, so a mono input reaches both sides
            // of a stereo plug-in.
            if (available > 0)
                block.copyFrom (ch, 0, input, juce::jmin (ch, channels - 1), start, available);
        }

        // Called outside the timed span, so time spent here does not count in result.seconds.
        if (beforeBlock)
            beforeBlock (start);

        const auto t0 = juce::Time::getHighResolutionTicks();
        plugin.processBlock (block, midi);
        ticks += (double) (juce::Time::getHighResolutionTicks() - t0);
        // Events the plug-in wrote into the buffer would otherwise arrive as its input in the next
        // block.
        midi.clear();

        // Output sample (start + i) belongs to input sample (start + i - skip).
        for (int i = 0; i < n; ++i)
        {
            // With a skip of 100, processed sample 100 lands at output 0 and the first 100 are
            // dropped. With a skip of 0 the output keeps its delay and the last samples of the
            // tail are not rendered.
            const auto dest = start + i - skip;
            if (dest < 0 || dest >= length)
                continue;
            for (int ch = 0; ch < channels; ++ch)
                result.output.setSample (ch, dest, block.getSample (juce::jmin (ch, block.getNumChannels() - 1), i));
        }
    }

    plugin.releaseResources();
    result.seconds = juce::Time::highResolutionTicksToSeconds ((juce::int64) ticks);
    return result;
}

float peakDecibels (const juce::AudioBuffer<float>& buffer)
{
    float peak = 0;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        peak = juce::jmax (peak, buffer.getMagnitude (ch, 0, buffer.getNumSamples()));
    return toDecibels (peak);
}

float rmsDecibels (const juce::AudioBuffer<float>& buffer)
{
    double sum = 0;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            sum += (double) buffer.getSample (ch, i) * buffer.getSample (ch, i);
    const auto count = (double) buffer.getNumChannels() * buffer.getNumSamples();
    return toDecibels (count > 0 ? std::sqrt (sum / count) : 0.0);
}

// Accepts the other basic formats JUCE registers, such as AIFF, as well as WAV. The buffer and
// sample rate are left untouched when it returns false before reading.
bool readWav (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate, juce::String& error)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
    {
        error = "cannot read audio from " + file.getFullPathName();
        return false;
    }
    // The length check must come before the cast to int below, which could not hold a larger frame
    // count.
    if (reader->numChannels < 1 || reader->numChannels > 2 || reader->lengthInSamples > std::numeric_limits<int>::max())
    {
        error = "only mono or stereo files up to 2^31 frames are supported";
        return false;
    }
    buffer.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    sampleRate = reader->sampleRate;
    return true;
}

// At 32 bits JUCE's WAV writer stores float samples, so peaks above full scale are kept rather
// than clipped.
bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate, juce::String& error)
{
    // Made in memory first: the writer seeks back to complete its header, which a device or a
    // FIFO cannot do, and a half-written file never takes the old one's place.
    juce::MemoryBlock bytes;
    {
        auto stream = std::make_unique<juce::MemoryOutputStream> (bytes, false);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), sampleRate, (unsigned int) buffer.getNumChannels(), 32, {}, 0));
        // The unique_ptr still owns the stream here, so this early return frees it.
        if (writer == nullptr)
        {
            error = "cannot make a WAV writer for " + file.getFullPathName();
            return false;
        }
        stream.release(); // the writer owns the stream now
        if (!writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()))
        {
            error = "cannot encode the WAV data for " + file.getFullPathName();
            return false;
        }
    }
    // The writer and its stream were destroyed at the end of the scope above, which completes the
    // header and leaves bytes at its final size.
    return writeOutputFile (file, bytes, error);
}
} // namespace marvok::host
