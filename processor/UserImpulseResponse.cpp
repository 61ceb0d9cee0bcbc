#include "processor/UserImpulseResponse.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>

namespace marvok::userir
{
namespace
{
bool isPlausibleFormat (const juce::AudioFormatReader& reader)
{
    const auto bits = reader.bitsPerSample;
    return reader.numChannels >= 1 && reader.numChannels <= maximumChannels && reader.sampleRate >= minimumSampleRate
           && reader.sampleRate <= maximumSampleRate && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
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
    return reader.lengthInSamples > 0 && (double) reader.lengthInSamples <= maximumSeconds * reader.sampleRate;
}

constexpr int chunkName (const char (&name)[5]) noexcept
{
    return (int) ((juce::uint32) (juce::uint8) name[0] | (juce::uint32) (juce::uint8) name[1] << 8
                  | (juce::uint32) (juce::uint8) name[2] << 16 | (juce::uint32) (juce::uint8) name[3] << 24);
}

// JUCE's WAV reader allocates room for several chunks ("smpl", "cue ", "inst", "bext") from the
// size the chunk declares, before reading it: a file of a few hundred bytes that declares a 4 GB
// chunk makes it allocate 4 GB. So the chunks are walked first, exactly as that reader walks them,
// and a file is refused when any chunk claims more bytes than follow its header. RF64 keeps its
// sizes in a "ds64" chunk that must come first: the form's size and the data chunk's, which
// the reader uses in place of the data chunk's own.
bool chunksFitInFile (const juce::File& file)
{
    juce::FileInputStream in (file);
    const auto fileBytes = in.getTotalLength();

    if (!in.openedOk() || fileBytes < 12)
        return false;

    const auto form = in.readInt();
    const auto riffSize = (juce::uint32) in.readInt();
    const auto isRf64 = form == chunkName ("RF64");

    if ((form != chunkName ("RIFF") && !isRf64) || in.readInt() != chunkName ("WAVE"))
        return false;

    const auto fits = [&in, fileBytes] (juce::int64 size) { return size >= 0 && size <= fileBytes - in.getPosition(); };
    auto end = (juce::int64) riffSize + 8;
    juce::int64 rf64DataSize = 0;

    if (isRf64)
    {
        const auto type = in.readInt();
        const auto size = (juce::uint32) in.readInt();

        if (type != chunkName ("ds64") || size < 28 || !fits (size))
            return false;

        const auto declaredForm = in.readInt64();
        end = declaredForm >= 0 && declaredForm <= fileBytes ? declaredForm + 8 : fileBytes;
        rf64DataSize = in.readInt64();
        in.setPosition (20 + (juce::int64) size + (size & 1));
    }

    while (in.getPosition() < end && in.getPosition() + 8 <= fileBytes)
    {
        const auto type = in.readInt();
        const auto declared = (juce::int64) (juce::uint32) in.readInt();
        const auto size = isRf64 && type == chunkName ("data") && rf64DataSize > 0 ? rf64DataSize : declared;

        if (!fits (size))
            return false;

        in.setPosition (in.getPosition() + size + (size & 1));
    }

    return true;
}

// Floating-point data can hold NaN, infinity or numbers whose squares overflow. The convolution
// normalises by the response's energy summed in single precision: NaN would reach every output
// sample, and an infinite sum would scale the response to silence. The bound leaves a wide margin
// below the largest float for the resampled response's ripple.
bool hasUsableEnergy (const juce::AudioBuffer<float>& samples)
{
    double energy = 0.0;
    for (int i = 0; i < samples.getNumSamples(); ++i)
        energy += (double) samples.getSample (0, i) * (double) samples.getSample (0, i);
    return std::isfinite (energy) && energy < 1.0e30;
}

std::unique_ptr<juce::AudioFormatReader> openWavReader (const juce::File& file)
{
    if (!file.existsAsFile() || !file.hasFileExtension ("wav") || !chunksFitInFile (file))
        return nullptr;

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr || !isPlausibleFormat (*reader) || !dataFitsInFile (*reader, file.getSize())
        || !hasAcceptableLength (*reader))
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

    if (!reader->read (firstChannel.getArrayOfWritePointers(), 1, 0, firstChannel.getNumSamples()))
        return false;

    if (!hasUsableEnergy (firstChannel)
        || firstChannel.getMagnitude (0, 0, firstChannel.getNumSamples()) < silenceThreshold)
        return false;

    samples = std::move (firstChannel);
    sampleRate = reader->sampleRate;
    return true;
}
} // namespace marvok::userir
