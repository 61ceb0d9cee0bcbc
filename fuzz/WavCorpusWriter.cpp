// Writes the user impulse-response fuzzer's seed corpus: real WAV files as JUCE writes them
// (several sizes, rates, channel counts, a built-in cabinet) and broken ones made by hand
// (truncated headers, lying chunk sizes, odd formats, extensible headers).
// Usage: marvok_fuzz_ir_corpus DIRECTORY
#include "fuzz/FuzzSupport.h"
#include "processor/PluginProcessor.h"

#include <BinaryData.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

namespace
{
// Set once by main's callback before any seed is written. write() reads it, so writeReal and
// writeBroken depend on that assignment coming first.
juce::File directory;

void write (const juce::String& name, const juce::MemoryBlock& bytes)
{
    marvok::fuzz::writeSeed (directory, name, bytes);
}

// Noise under an exponential envelope: the factor is 1 at frame 0, about 0.135 halfway (e^-2) and
// close to 0.018 at the end (e^-4). A level of 0 gives silence of the same shape.
juce::AudioBuffer<float> decaying (int channels, int frames, float level = 0.9f)
{
    juce::AudioBuffer<float> samples (channels, frames);
    // Seeded from the shape alone, so every run produces the same samples: 1 channel of 64 frames
    // gives seed 95.
    juce::Random random (channels * 31 + frames);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < frames; ++i)
            samples.setSample (
                ch, i, level * (random.nextFloat() * 2.0f - 1.0f) * std::exp (-4.0f * (float) i / (float) frames));
    return samples;
}

// Returns an empty block when JUCE offers no writer for the combination. A depth of 32 bits makes
// JUCE write floating-point samples, the others integers.
juce::MemoryBlock encoded (const juce::AudioBuffer<float>& samples, double rate, int bits)
{
    juce::MemoryBlock bytes;
    {
        // The inner scope matters: the writer owns the stream, and destroying it completes the
        // header and flushes into bytes. Returning from inside the scope could hand back an
        // unfinished file.
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (
            new juce::MemoryOutputStream (bytes, false), rate, (unsigned int) samples.getNumChannels(), bits, {}, 0));
        if (writer != nullptr)
            writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples());
    }
    return bytes;
}

struct Chunk
{
    const char* id;
    juce::MemoryBlock body;
    // Replaces only the size field that riff() writes; the body still goes out whole. Left empty,
    // the field tells the body's true size.
    std::optional<juce::uint32> claimedSize {};
};

// The 16 basic bytes of a "fmt " chunk, little-endian, followed by extraBytes zeros. Nothing is
// validated, so that callers can describe impossible formats.
juce::MemoryBlock fmtBody (int format, int channels, int rate, int bits, int extraBytes = 0)
{
    juce::MemoryOutputStream out;
    // Integer division: 16-bit stereo gives 4, but 12-bit mono gives 1 and 4-bit mono gives 0,
    // which makes the byte rate below 0 as well.
    const int frameBytes = channels * bits / 8;
    out.writeShort ((short) format);
    out.writeShort ((short) channels);
    out.writeInt (rate);
    out.writeInt (rate * frameBytes);
    out.writeShort ((short) frameBytes);
    out.writeShort ((short) bits);
    for (int i = 0; i < extraBytes; ++i)
        out.writeByte (0);
    return out.getMemoryBlock();
}

// WAVE_FORMAT_EXTENSIBLE with the sub-format GUID's first two bytes given (1 PCM, 3 float).
juce::MemoryBlock extensibleBody (int subFormat, int channels, int rate, int bits)
{
    juce::MemoryOutputStream out;
    out << fmtBody (0xfffe, channels, rate, bits);
    // Counts the extension bytes that follow: 2 for valid bits, 4 for the channel mask and 16 for
    // the GUID. With the 16 basic bytes and this field, the body is 40 bytes.
    out.writeShort (22);
    out.writeShort ((short) bits);
    // The speaker mask: front left and front right (1 + 2) for stereo, front centre (4) for any
    // other channel count.
    out.writeInt (channels == 2 ? 3 : 4);
    out.writeShort ((short) subFormat);
    static const juce::uint8 guidTail[] = { 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                            0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };
    out.write (guidTail, sizeof (guidTail));
    return out.getMemoryBlock();
}

// A fixed pattern that repeats after 251 bytes, starting -120, -83, -46, -9. It also fills chunks
// that are not audio, whose fields then hold whatever the pattern spells.
juce::MemoryBlock pcmData (int bytes)
{
    juce::MemoryOutputStream out;
    for (int i = 0; i < bytes; ++i)
        out.writeByte ((char) ((i * 37) % 251 - 120));
    return out.getMemoryBlock();
}

// Assembles a file from chunks in the order given, without checking that they make sense. The body
// is built first because its length goes into the header: a 16-byte "fmt " and 100 bytes of data
// give 4 + 24 + 108 = 136.
juce::MemoryBlock riff (const std::vector<Chunk>& chunks, const char* type = "RIFF",
                        std::optional<juce::uint32> claimedRiffSize = {})
{
    juce::MemoryOutputStream body;
    body.write ("WAVE", 4);
    for (const auto& c : chunks)
    {
        body.write (c.id, 4);
        body.writeInt ((int) c.claimedSize.value_or ((juce::uint32) c.body.getSize()));
        body << c.body;
        // RIFF chunks start on even offsets. The pad follows the real body length, not the claimed
        // one, and is left out of the chunk's own size: 99 bytes of data take 100 in the file.
        if (c.body.getSize() % 2 != 0)
            body.writeByte (0);
    }
    juce::MemoryOutputStream out;
    out.write (type, 4);
    out.writeInt ((int) claimedRiffSize.value_or ((juce::uint32) body.getDataSize()));
    out << body.getMemoryBlock();
    return out.getMemoryBlock();
}

// A count beyond the end yields the whole block, so this never reads past it.
juce::MemoryBlock firstBytes (const juce::MemoryBlock& block, size_t count)
{
    return { block.getData(), juce::jmin (count, block.getSize()) };
}

void writeReal()
{
    write ("mono-16bit-48k.wav", encoded (decaying (1, 64), 48000, 16));
    write ("mono-24bit-44k1.wav", encoded (decaying (1, 200), 44100, 24));
    write ("stereo-float-96k.wav", encoded (decaying (2, 128), 96000, 32));
    write ("eight-channel-24bit.wav", encoded (decaying (8, 16), 48000, 24));
    write ("one-frame-16bit.wav", encoded (decaying (1, 1), 48000, 16));
    write ("mono-8bit-8k.wav", encoded (decaying (1, 100), 8000, 8));
    write ("silent-mono-16bit.wav", encoded (decaying (1, 64, 0.0f), 48000, 16));
    // At 8000 Hz, 8001 frames last one frame longer than a second; the low rate and depth keep the
    // seed small.
    write ("too-long-8bit-8k.wav", encoded (decaying (1, 8001), 8000, 8));

    // Floating-point files can hold what no integer file can.
    auto huge = decaying (1, 64);
    // Peaks can approach 9e19, still finite, but the square of such a sample, about 8e39, is
    // beyond the largest float (about 3.4e38).
    huge.applyGain (1.0e20f);
    write ("float-too-large-to-normalise.wav", encoded (huge, 48000, 32));
    auto infinite = decaying (1, 64);
    infinite.setSample (0, 10, std::numeric_limits<float>::infinity());
    write ("float-infinite-sample.wav", encoded (infinite, 48000, 32));

    // getNamedResource fills in size. If it finds no such resource, this seed is skipped and the
    // rest of the corpus is still written.
    int size = 0;
    if (const auto* cabinet = BinaryData::getNamedResource (MarvokAudioProcessor::getCabinetResourceName (1), size))
        write ("built-in-cabinet.wav", { cabinet, (size_t) size });
}

void writeBroken()
{
    const auto pcm = [] (int channels, int rate, int bits) { return fmtBody (1, channels, rate, bits); };
    const auto real = encoded (decaying (1, 64), 48000, 16);

    // Ten bytes hold "RIFF", the size field and only the first half of "WAVE".
    write ("truncated-in-riff-header.wav", firstBytes (real, 10));
    write ("truncated-in-fmt.wav", firstBytes (real, 30));
    // Cuts 20 of the 64 two-byte frames, while the header still describes all of them.
    write ("truncated-in-data.wav", firstBytes (real, real.getSize() - 40));
    write ("data-size-lies.wav", riff ({ { "fmt ", pcm (1, 48000, 16) }, { "data", pcmData (100), 1000000u } }));
    write ("data-size-max.wav", riff ({ { "fmt ", pcm (1, 48000, 16) }, { "data", pcmData (100), 0xffffffffu } }));
    // Only the outer size is false here; both chunk sizes are true.
    write ("riff-size-max.wav",
           riff ({ { "fmt ", pcm (1, 48000, 16) }, { "data", pcmData (100) } }, "RIFF", 0xffffffffu));
    write ("fmt-size-lies.wav", riff ({ { "fmt ", pcm (1, 48000, 16), 0xfffffff0u }, { "data", pcmData (100) } }));
    // Six bytes cover the format, the channel count and half of the sample rate. The chunk's size
    // field honestly says 6.
    write ("fmt-too-short.wav", riff ({ { "fmt ", firstBytes (pcm (1, 48000, 16), 6) }, { "data", pcmData (100) } }));
    write ("zero-channels.wav", riff ({ { "fmt ", pcm (0, 48000, 16) }, { "data", pcmData (100) } }));
    write ("zero-rate.wav", riff ({ { "fmt ", pcm (1, 0, 16) }, { "data", pcmData (100) } }));
    write ("twelve-bits.wav", riff ({ { "fmt ", pcm (1, 48000, 12) }, { "data", pcmData (99) } }));
    write ("sixty-four-bit-float.wav", riff ({ { "fmt ", fmtBody (3, 1, 48000, 64) }, { "data", pcmData (128) } }));
    // Four bits per sample make the frame size 0; the two extra bytes are an extension length of
    // zero.
    write ("adpcm.wav", riff ({ { "fmt ", fmtBody (2, 1, 48000, 4, 2) }, { "data", pcmData (100) } }));
    write ("extensible-float-stereo.wav",
           riff ({ { "fmt ", extensibleBody (3, 2, 48000, 32) }, { "data", pcmData (256) } }));
    write ("extensible-unknown-subformat.wav",
           riff ({ { "fmt ", extensibleBody (0x55, 1, 48000, 16) }, { "data", pcmData (64) } }));
    write ("data-before-fmt.wav", riff ({ { "data", pcmData (100) }, { "fmt ", pcm (1, 48000, 16) } }));
    write ("no-data-chunk.wav", riff ({ { "fmt ", pcm (1, 48000, 16) } }));
    // The claimed size is just below 2^31, so it stays positive as a signed 32-bit number, and the
    // real data chunk lies inside the claimed span.
    write ("list-size-lies.wav",
           riff ({ { "fmt ", pcm (1, 48000, 16) }, { "LIST", pcmData (5), 0x7ffffff0u }, { "data", pcmData (100) } }));
    // Sound audio first, then a sampler chunk that claims a gigabyte: the reader would allocate it.
    write ("smpl-after-data-lies.wav",
           riff ({ { "fmt ", pcm (1, 48000, 16) }, { "data", pcmData (100) }, { "smpl", pcmData (36), 0x40000000u } }));
    // Here the false sizes come before the audio, so a reader that trusts them skips past the data
    // chunk.
    write ("smpl-and-cue-lie.wav", riff ({ { "fmt ", pcm (1, 48000, 16) },
                                           { "smpl", pcmData (36), 0x40000000u },
                                           { "cue ", pcmData (28), 0x20000000u },
                                           { "data", pcmData (100) } }));
    // In RF64 a size of 0xffffffff refers the reader to a "ds64" chunk for the real one, and this
    // file has none.
    write ("rf64-without-ds64.wav",
           riff ({ { "fmt ", pcm (1, 48000, 16) }, { "data", pcmData (100), 0xffffffffu } }, "RF64", 0xffffffffu));
    // The "ds64" chunk is present, but its 64-bit sizes are pattern bytes: the first eight read as
    // 0x9066411cf7d2ad88.
    write ("rf64-ds64-lies.wav",
           riff ({ { "ds64", pcmData (28) }, { "fmt ", pcm (1, 48000, 16) }, { "data", pcmData (100), 0xffffffffu } },
                 "RF64", 0xffffffffu));
}
} // namespace

int main (int argc, char** argv)
{
    return marvok::fuzz::writeCorpus (argc, argv,
                                      [] (const juce::File& into)
                                      {
                                          directory = into;
                                          writeReal();
                                          writeBroken();
                                      });
}
