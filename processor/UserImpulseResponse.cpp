#include "processor/UserImpulseResponse.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace marvok::userir
{
namespace
{
bool isPlausibleFormat (const juce::AudioFormatReader& reader)
{
    const auto bits = reader.bitsPerSample;
    return reader.numChannels >= 1 && reader.numChannels <= maximumChannels
           && reader.sampleRate >= minimumSampleRate && reader.sampleRate <= maximumSampleRate
           && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
}

// The WAV reader takes the data chunk's length from its header and fills what is missing with
// zeros, so a cut-off file would otherwise pass as a quiet one.
bool dataFitsInFile (const juce::AudioFormatReader& reader, juce::int64 fileBytes)
{
    const auto frameBytes = (juce::int64) reader.numChannels * (juce::int64) (reader.bitsPerSample / 8);
    return reader.lengthInSamples <= fileBytes / frameBytes;
}

bool hasAcceptableLength (const juce::AudioFormatReader& reader)
{
    return reader.lengthInSamples > 0
           && (double) reader.lengthInSamples <= maximumSeconds * reader.sampleRate;
}

std::unique_ptr<juce::AudioFormatReader> openWavReader (const juce::File& file)
{
    if (! file.existsAsFile() || ! file.hasFileExtension ("wav"))
        return nullptr;

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr || ! isPlausibleFormat (*reader) || ! dataFitsInFile (*reader, file.getSize())
        || ! hasAcceptableLength (*reader))
        return nullptr;

    return reader;
}
} // namespace

bool readUserImpulseResponse (const juce::File& file, juce::AudioBuffer<float>& samples, double& sampleRate)
{
    const auto reader = openWavReader (file);

    if (reader == nullptr)
        return false;

    // Only the first channel is used: the convolution plays one channel of response on every
    // audio channel.
    juce::AudioBuffer<float> firstChannel (1, (int) reader->lengthInSamples);

    if (! reader->read (firstChannel.getArrayOfWritePointers(), 1, 0, firstChannel.getNumSamples()))
        return false;

    if (firstChannel.getMagnitude (0, 0, firstChannel.getNumSamples()) < silenceThreshold)
        return false;

    samples = std::move (firstChannel);
    sampleRate = reader->sampleRate;
    return true;
}
} // namespace marvok::userir
