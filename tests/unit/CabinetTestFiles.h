#pragma once

#include "processor/PluginProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

// Impulse-response files for the cabinet tests, written into a scratch directory: proper WAVs
// through JUCE's writer, and hand-made RIFF bytes for headers JUCE would never write.
namespace marvok::test
{
class ScratchDirectory
{
public:
    ScratchDirectory();
    ~ScratchDirectory();

    juce::File operator/ (const char* name) const { return directory.getChildFile (name); }

private:
    juce::File directory;
};

// A short decaying response, different on every channel.
juce::AudioBuffer<float> decayingResponse (int numChannels, int numFrames);

void writeWav (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate = 48000.0,
               int bitsPerSample = 24);
juce::File writeWav (const juce::File& file, int numFrames, double sampleRate = 48000.0, int numChannels = 1);

struct RawWavHeader
{
    int format = 1; // integer PCM
    int channels = 1;
    int sampleRate = 48000;
    int bitsPerSample = 16;
    juce::uint32 claimedDataBytes = 0;
};

// The canonical 44-byte header followed by dataBytes bytes of non-silent samples.
void writeRawWav (const juce::File& file, const RawWavHeader& header, int dataBytes);

// Sets "cabinet" as the host would, by its plain value.
void setCabinet (MarvokAudioProcessor& p, float plainValue);

// Makes a short user file the cabinet in use, as the file chooser does; returns it.
juce::File useUserFile (MarvokAudioProcessor& p);

// The cabinet selection as tests compare it.
struct CabinetSelection
{
    bool active;
    int loaded;
    int customIndex;
    bool hasPath;
    juce::String path;
    bool userFileWaiting;

    static CabinetSelection of (const CabinetSelector& selector, const juce::ValueTree& state);
    static CabinetSelection of (const MarvokAudioProcessor& p);
    bool operator== (const CabinetSelection& other) const;
};

std::ostream& operator<< (std::ostream& out, const CabinetSelection& s);
} // namespace marvok::test
