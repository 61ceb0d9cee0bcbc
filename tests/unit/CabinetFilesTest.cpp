/*
 * Checks which user cabinet files are let in, and what a load leaves behind. One table of builders
 * makes unusable files and shows that a refused load disturbs nothing; another writes good files
 * and follows their samples through the selector to the recording sink. The last two tests call
 * the file reader directly, for the exact length limit and for a stored corpus of files. Files
 * made along the way go into the fixture's scratch directory.
 */
#include "CabinetTestFiles.h"
#include "RecordingSink.h"
#include "processor/UserImpulseResponse.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace marvok::test;

namespace
{
class CabinetUserFiles : public ::testing::Test
{
protected:
    ScratchDirectory scratch;
};

// The file is built only when make is called, inside the test, because the table exists before any
// scratch directory does.
struct Rejection
{
    const char* name;
    std::function<juce::File (const ScratchDirectory&)> make;
};

// The header's data size and dataBytes are separate, so a file can claim more audio than it holds.
juce::File raw (const ScratchDirectory& s, const char* name, const RawWavHeader& header, int dataBytes)
{
    const auto file = s / name;
    writeRawWav (file, header, dataBytes);
    return file;
}

// The cut is made on the bytes of a valid file of 1000 frames. Those need at least 1000 bytes, so
// keeping 600 is sure to lose audio.
juce::File truncatedCopy (const ScratchDirectory& s, const char* name, int bytes)
{
    const auto whole = writeWav (s / "whole.wav", 1000);
    juce::MemoryBlock data;
    whole.loadFileAsData (data);
    data.setSize ((size_t) bytes);
    const auto file = s / name;
    file.replaceWithData (data.getData(), data.getSize());
    return file;
}

// One faint sample keeps the file from being all zeros, so its refusal shows that silence is
// judged against a level and not by exact zero.
juce::File silentFile (const ScratchDirectory& s)
{
    juce::AudioBuffer<float> samples (1, 2000);
    samples.clear();
    samples.setSample (0, 500, 0.9e-4f); // below the trim level: still silent
    const auto file = s / "silent.wav";
    writeWav (file, samples);
    return file;
}

// Entries share one directory within a test, so a new entry needs a file name that no other entry
// relies on. Where it can, an entry should be sound apart from the point it names, or it may be
// refused for another reason.
const std::vector<Rejection> rejections {
    { "empty path", [] (const ScratchDirectory&) { return juce::File(); } },
    { "nothing at the path", [] (const ScratchDirectory& s) { return s / "gone.wav"; } },
    { "a directory named .wav",
      [] (const ScratchDirectory& s)
      {
          const auto d = s / "folder.wav";
          d.createDirectory();
          return d;
      } },
    { "a WAV named .aif", [] (const ScratchDirectory& s) { return writeWav (s / "cab.aif", 300); } },
    { "a WAV named without the dot", [] (const ScratchDirectory& s) { return writeWav (s / "cabwav", 300); } },
    { "a text file named .wav",
      [] (const ScratchDirectory& s)
      {
          const auto f = s / "notes.wav";
          f.replaceWithText ("just some words, no RIFF here");
          return f;
      } },
    { "header cut inside the format chunk",
      [] (const ScratchDirectory& s) { return truncatedCopy (s, "cut.wav", 30); } },
    { "data cut far short of its length",
      [] (const ScratchDirectory& s) { return truncatedCopy (s, "short.wav", 600); } },
    { "no channels",
      [] (const ScratchDirectory& s) {
          return raw (s, "c0.wav", { 1, 0, 48000, 16, 0 }, 0);
      } },
    { "65535 channels",
      [] (const ScratchDirectory& s) {
          // One frame of 65535 channels at two bytes each is 131070 bytes, so the data is complete
          // and only the channel count is odd.
          return raw (s, "c65535.wav", { 1, 65535, 48000, 16, 131070 }, 131070);
      } },
    { "sample rate 0",
      [] (const ScratchDirectory& s) {
          return raw (s, "r0.wav", { 1, 1, 0, 16, 600 }, 600);
      } },
    { "sample rate 1 Hz",
      [] (const ScratchDirectory& s) {
          // Two bytes are one frame, which at 1 Hz lasts exactly a second. The length limit allows
          // that, so it alone would not refuse this file.
          return raw (s, "r1.wav", { 1, 1, 1, 16, 2 }, 2);
      } },
    { "sample rate 2^31-1",
      [] (const ScratchDirectory& s) {
          // The largest signed 32-bit rate. The 300 frames last far less than a second, so length
          // is no ground for refusal here either.
          return raw (s, "rmax.wav", { 1, 1, 2147483647, 16, 600 }, 600);
      } },
    { "12-bit samples",
      [] (const ScratchDirectory& s) {
          return raw (s, "b12.wav", { 1, 2, 48000, 12, 600 }, 600);
      } },
    { "a compressed format tag",
      [] (const ScratchDirectory& s) {
          return raw (s, "adpcm.wav", { 2, 1, 48000, 16, 600 }, 600);
      } },
    { "a data chunk of zero frames",
      [] (const ScratchDirectory& s) {
          return raw (s, "empty.wav", { 1, 1, 48000, 16, 0 }, 0);
      } },
    { "ten minutes claimed, a few bytes present",
      [] (const ScratchDirectory& s) {
          // 600 seconds of 48000 two-byte frames make the 57600000 bytes claimed, while 600 bytes,
          // or 300 frames, follow.
          return raw (s, "claims.wav", { 1, 1, 48000, 16, 57600000u }, 600);
      } },
    { "longer than a second", [] (const ScratchDirectory& s) { return writeWav (s / "long.wav", 48001); } },
    { "silent throughout", [] (const ScratchDirectory& s) { return silentFile (s); } },
};

// Every rejection returns false and leaves what was in use, request, fields and path, alone.
TEST_F (CabinetUserFiles, RejectedFilesChangeNothing)
{
    const auto inUse = writeWav (scratch / "in use.wav", 400);

    for (const auto& rejection : rejections)
    {
        SCOPED_TRACE (rejection.name);
        // A new processor for each entry keeps one refusal from hiding or causing a change seen in
        // the next.
        MarvokAudioProcessor p;
        setCabinet (p, 2.0f);
        ASSERT_TRUE (p.cabinetSelector.loadCustomImpulseResponse (inUse));
        // Moving the cabinet after the load makes the current choice differ from the one the file
        // was loaded under, so a refused load that took up the current cabinet would have
        // something to change.
        setCabinet (p, 3.0f);
        const auto before = CabinetSelection::of (p);

        EXPECT_FALSE (p.cabinetSelector.loadCustomImpulseResponse (rejection.make (scratch)));
        EXPECT_EQ (CabinetSelection::of (p), before);
        // The length of the earlier file shows that its audio is still the one held.
        EXPECT_EQ (p.cabinetSelector.view().userFileFrames, 400);
    }
}

// Each row both writes the file and states what must come out of it.
struct Acceptance
{
    const char* fileName;
    int frames;
    double sampleRate;
    int channels;
    int bits;
};

TEST_F (CabinetUserFiles, ReadableFilesAreDecodedToTheirFirstChannel)
{
    // Between them the rows cover an upper-case extension, four sample widths, several channel
    // counts and a file of exactly one second, the longest allowed.
    const Acceptance cases[] {
        { "CAPS.WAV", 512, 48000.0, 1, 24 },          { "eight.wav", 300, 44100.0, 1, 8 },
        { "sixteen.wav", 300, 96000.0, 2, 16 },       { "float.wav", 300, 48000.0, 2, 32 },
        { "one second.wav", 44100, 44100.0, 1, 16 },  { "low rate.wav", 100, 8000.0, 1, 16 },
        { "eight channels.wav", 64, 48000.0, 8, 16 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fileName);
        const auto samples = decayingResponse (c.channels, c.frames);
        const auto file = scratch / c.fileName;
        writeWav (file, samples, c.sampleRate, c.bits);

        SelectorRig rig;
        ASSERT_TRUE (rig.selector.loadCustomImpulseResponse (file));
        // The sink is read only after this switch, the step that hands the decoded file over.
        ASSERT_TRUE (rig.selector.switchForBlock());
        const auto& handedOver = rig.sink.lastUserFile;
        // The rate arrives as the file has it, along with an unchanged frame count, so nothing has
        // been resampled by this point.
        EXPECT_EQ (rig.sink.lastUserFileRate, c.sampleRate);
        ASSERT_EQ (handedOver.getNumChannels(), 1);
        ASSERT_EQ (handedOver.getNumSamples(), c.frames);
        // An 8-bit sample moves in steps of 1/128, so two steps are allowed; for the finer formats
        // 1.0e-3 is ample, about 33 steps of 16 bits.
        const float step = c.bits == 8 ? 1.0f / 64.0f : 1.0e-3f;
        for (int i = 0; i < c.frames; i += 7)
            ASSERT_NEAR (handedOver.getSample (0, i), samples.getSample (0, i), step) << i;
        EXPECT_EQ (rig.processor.apvts.state[marvok::CabinetSelector::pathProperty].toString(), file.getFullPathName());
    }
}

// The length limit follows the file's own rate: a second of audio is a second at any rate.
TEST_F (CabinetUserFiles, LengthLimitIsASecondAtTheFilesRate)
{
    juce::AudioBuffer<float> samples;
    double rate = 0.0;
    // Each rate is tried at the limit and one frame past it. 8001 frames fail at 8000 Hz while
    // 96000 pass at 96000 Hz, which no fixed frame count could satisfy.
    for (const auto& [frames, fileRate, accepted] : { std::tuple { 96000, 96000.0, true },
                                                      { 96001, 96000.0, false },
                                                      { 8000, 8000.0, true },
                                                      { 8001, 8000.0, false } })
    {
        const auto file = writeWav (scratch / "limit.wav", frames, fileRate);
        EXPECT_EQ (marvok::userir::readUserImpulseResponse (file, samples, rate), accepted)
            << frames << " at " << fileRate;
    }
}
// The loader fuzzer's committed seeds, real and broken files and what the fuzzer found, each with
// its verdict: only the real, plausible files pass. A form size of 0xffffffff, as streaming
// writers leave it, is no reason to refuse chunks that all fit.
TEST (CabinetFuzzSeeds, OnlyTheRealPlausibleFilesAreAccepted)
{
    const std::set<juce::String> accepted { "built-in-cabinet.wav", "eight-channel-24bit.wav", "mono-16bit-48k.wav",
                                            "mono-24bit-44k1.wav",  "mono-8bit-8k.wav",        "one-frame-16bit.wav",
                                            "stereo-float-96k.wav", "riff-size-max.wav" };
    const auto corpus = juce::File (MARVOK_SOURCE_DIR).getChildFile ("fuzz/ir-corpus");
    const auto files = corpus.findChildFiles (juce::File::findFiles, false, "*.wav");
    // An empty or misplaced corpus must fail here, or the loop below would pass without checking a
    // file.
    ASSERT_FALSE (files.isEmpty()) << corpus.getFullPathName();

    std::set<juce::String> seen;
    for (const auto& file : files)
    {
        juce::AudioBuffer<float> samples;
        double rate = 0.0;
        const auto name = file.getFileName();
        // This works both ways: a listed file must be read and an unlisted one refused, so a new
        // seed that should be accepted has to be added to the set.
        EXPECT_EQ (marvok::userir::readUserImpulseResponse (file, samples, rate), accepted.count (name) == 1) << name;
        seen.insert (name);
    }
    // The loop above sees only files that exist, so a listed seed that was deleted or renamed is
    // caught here.
    for (const auto& name : accepted)
        EXPECT_EQ (seen.count (name), 1u) << name << " is missing from the corpus";
}
} // namespace
