/*
 * Builds impulse-response files for the cabinet tests and captures a processor's cabinet selection
 * as a value that can be compared and printed. The short writeWav fills a buffer through
 * decayingResponse and hands it to the long one; useUserFile writes one such file and loads it
 * into a processor. A failed ASSERT in the void writers ends just that writer, so the calling test
 * runs on.
 */
#include "CabinetTestFiles.h"
#include "support/ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <ostream>

namespace marvok::test
{
// ctest runs tests as parallel processes, so every scratch directory gets a name of its own.
ScratchDirectory::ScratchDirectory() :
    directory (juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("marvok-cabinet-" + juce::Uuid().toString()))
{
    directory.createDirectory();
}

// Files reached through operator/ disappear with the object, so it must outlive their use.
ScratchDirectory::~ScratchDirectory() { directory.deleteRecursively(); }

juce::AudioBuffer<float> decayingResponse (int numChannels, int numFrames)
{
    juce::AudioBuffer<float> samples (numChannels, numFrames);
    // The seed depends on the dimensions alone, so equal sizes give equal samples in every run: 1
    // channel of 256 frames seeds with 8175.
    juce::Random random (numChannels * 7919 + numFrames);

    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numFrames; ++i)
            samples.setSample (ch, i,
                               (random.nextFloat() * 2.0f - 1.0f) * std::exp (-6.0f * (float) i / (float) numFrames));

    samples.setSample (0, 0, 0.9f);
    return samples;
}

void writeWav (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate, int bitsPerSample)
{
    // JUCE opens an existing file for appending, so old contents have to go first.
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream().release());
    ASSERT_NE (stream, nullptr) << file.getFullPathName();

    juce::WavAudioFormat wav;
    // createWriterFor takes over the stream only when it succeeds, so the unique_ptr has to keep
    // it until the writer is known to exist.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) samples.getNumChannels(), bitsPerSample, {}, 0));
    ASSERT_NE (writer, nullptr);
    stream.release(); // the writer owns it now
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples()));
}

juce::File writeWav (const juce::File& file, int numFrames, double sampleRate, int numChannels)
{
    writeWav (file, decayingResponse (numChannels, numFrames), sampleRate);
    return file;
}

void writeRawWav (const juce::File& file, const RawWavHeader& h, int dataBytes)
{
    juce::MemoryOutputStream out;
    const int frameBytes = h.channels * h.bitsPerSample / 8;
    out.write ("RIFF", 4);
    // The claimed size goes into both size fields, whatever dataBytes is. The sum wraps at 32
    // bits, so a claim of 0xFFFFFFFF writes 35 here.
    out.writeInt ((int) (36 + h.claimedDataBytes));
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort ((short) h.format);
    out.writeShort ((short) h.channels);
    out.writeInt (h.sampleRate);
    // Absurd headers overflow the byte rate on purpose; write it as the 32 bits a file would hold.
    out.writeInt ((int) (juce::uint32) ((juce::int64) h.sampleRate * frameBytes));
    out.writeShort ((short) frameBytes);
    out.writeShort ((short) h.bitsPerSample);
    out.write ("data", 4);
    out.writeInt ((int) h.claimedDataBytes);

    for (int i = 0; i < dataBytes; ++i)
        out.writeByte ((char) (0x40 + i % 29));

    ASSERT_TRUE (file.replaceWithData (out.getData(), out.getDataSize()));
}

void setCabinet (MarvokAudioProcessor& p, float plainValue) { setPlain (p, params::id::cabinet, plainValue); }

juce::File useUserFile (MarvokAudioProcessor& p)
{
    // Both statics are made on the first call and kept until the process ends, so later calls load
    // the same file.
    static const ScratchDirectory scratch;
    static const auto file = writeWav (scratch / "in use.wav", 256);
    EXPECT_TRUE (p.cabinetSelector.loadCustomImpulseResponse (file));
    return file;
}

CabinetSelection CabinetSelection::of (const CabinetSelector& selector, const juce::ValueTree& state)
{
    // One view supplies the selector's fields, while the path comes from the state tree. hasPath
    // is kept apart because a missing property and an empty path give the same text.
    const auto view = selector.view();
    return { view.customIrActive,
             view.loadedCabinetIndex,
             view.customIrCabinetIndex,
             state.hasProperty (CabinetSelector::pathProperty),
             state.getProperty (CabinetSelector::pathProperty).toString(),
             view.userFileWaiting };
}

CabinetSelection CabinetSelection::of (const MarvokAudioProcessor& p) { return of (p.cabinetSelector, p.apvts.state); }

bool CabinetSelection::operator== (const CabinetSelection& o) const
{
    return active == o.active && loaded == o.loaded && customIndex == o.customIndex && hasPath == o.hasPath
           && path == o.path && userFileWaiting == o.userFileWaiting;
}

std::ostream& operator<< (std::ostream& out, const CabinetSelection& s)
{
    return out << "{active " << s.active << ", loaded " << s.loaded << ", customIndex " << s.customIndex << ", path "
               << (s.hasPath ? "\"" + s.path + "\"" : juce::String ("absent")).toStdString() << ", userFileWaiting "
               << s.userFileWaiting << "}";
}
} // namespace marvok::test
