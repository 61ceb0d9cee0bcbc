// The Windows build against the Linux one, each through its own marvok-host: the Linux program
// natively, the Windows program under Wine (scripts/wine-run). Both load their own bundle the way
// a DAW on their platform does; the outputs, states and pictures must agree.
#include "host/Render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <iostream>
#include <string_view>

namespace
{
// The code stays -1 when the program could not be started or did not finish in time, so a test
// that expects 0 fails for both, and the output helps to tell why.
struct Run
{
    int code = -1;
    juce::String output;
};

Run run (juce::StringArray command)
{
    juce::ChildProcess child;
    Run result;
    if (!child.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        result.output = "cannot start " + command.joinIntoString (" ");
        return result;
    }
    // The output is read to its end before the wait, because a child whose pipe is full would
    // block and not exit. The 300000 ms, five minutes, therefore count from the end of the output.
    result.output = child.readAllProcessOutput();
    if (child.waitForProcessToFinish (300000))
        result.code = (int) child.getExitCode();
    return result;
}

// Wine shows the build machine's root as drive Z:.
juce::String windowsPath (const juce::File& file) { return "Z:" + file.getFullPathName().replaceCharacter ('/', '\\'); }

enum class Platform
{
    // With GNU extensions on, GCC and Clang predefine "linux" as a macro for Linux targets, so
    // this name needs a build in which that macro is absent, such as a strict standard mode.
    linux,
    windows
};

// A host argument: text, a file of this machine (given to Windows as its Z:\ path), or the bundle
// of the platform the host runs on.
struct Arg
{
    // The constructors are implicit so that a call can mix texts, files and the bundle in one
    // braced list.
    Arg (const char* text) : value (text) {}
    Arg (const juce::String& text) : value (text) {}
    Arg (const juce::File& f) : file (f), isFile (true) {}
    static Arg bundle()
    {
        Arg a ("");
        a.isBundle = true;
        return a;
    }
    // One of the three kinds applies: the bundle if isBundle is set, the file if isFile is set,
    // and the text otherwise. The bundle has no path here because the same list can go to either
    // platform.
    juce::String value;
    juce::File file;
    bool isFile = false, isBundle = false;
};

Run host (Platform platform, const std::vector<Arg>& args)
{
    const bool windows = platform == Platform::windows;
    juce::StringArray command;
    if (windows)
        command.addArray ({ MARVOK_WINE_RUN, MARVOK_WINDOWS_HOST_PATH });
    else
        command.add (MARVOK_HOST_TOOL_PATH);
    for (const auto& a : args)
    {
        const auto file =
            a.isBundle ? juce::File (windows ? MARVOK_WINDOWS_BUNDLE_PATH : MARVOK_VST3_BUNDLE_PATH) : a.file;
        // Text passes through unchanged, while a file or bundle is written in the form its
        // platform reads: /tmp/a.wav stays as it is for Linux and becomes Z:\tmp\a.wav for
        // Windows. A path given as plain text would not be converted.
        command.add (!a.isFile && !a.isBundle ? a.value : windows ? windowsPath (file) : file.getFullPathName());
    }
    return run (command);
}

const char* nameOf (Platform p) { return p == Platform::linux ? "Linux" : "Windows"; }

juce::AudioBuffer<float> readRender (const juce::File& file)
{
    juce::AudioBuffer<float> buffer;
    double rate = 0;
    juce::String error;
    // This is EXPECT and not ASSERT because a fatal assertion returns without a value, which a
    // function that returns a buffer does not allow. The caller goes on with whatever the buffer
    // holds.
    EXPECT_TRUE (marvok::host::readWav (file, buffer, rate, error)) << error;
    return buffer;
}

struct Difference
{
    double maxDbfs, rmsDbRelative;
};

// The largest sample difference in dBFS, and the RMS of the difference relative to the Linux
// render's RMS, in dB.
Difference compare (const juce::AudioBuffer<float>& linux, const juce::AudioBuffer<float>& windows)
{
    // Both buffers must have the same number of channels and samples, since the loops take their
    // bounds from the Linux one. The caller asserts that first.
    double maxDiff = 0, diffEnergy = 0, signalEnergy = 0;
    for (int ch = 0; ch < linux.getNumChannels(); ++ch)
        for (int i = 0; i < linux.getNumSamples(); ++i)
        {
            const double a = linux.getSample (ch, i), d = (double) windows.getSample (ch, i) - a;
            maxDiff = std::max (maxDiff, std::abs (d));
            diffEnergy += d * d;
            signalEnergy += a * a;
        }
    // A ratio of 0.001 gives -60 dB. Zero gives minus infinity without calling log10, so identical
    // renders stay below any finite limit.
    const auto dB = [] (double ratio)
    { return ratio > 0 ? 20.0 * std::log10 (ratio) : -std::numeric_limits<double>::infinity(); };
    // The number of samples cancels out, so the root of the energy ratio is already the ratio of
    // the two RMS values: 1e-6 to 1 gives 0.001, or -60 dB. A silent Linux render gives 0 dB
    // instead of a division by zero.
    return { dB (maxDiff), signalEnergy > 0 ? dB (std::sqrt (diffEnergy / signalEnergy)) : 0.0 };
}

class CrossPlatform : public ::testing::Test
{
protected:
    // Used for its unique name in the temporary directory; SetUp() creates a directory under that
    // name instead of a file.
    juce::TemporaryFile scratchRoot { "marvok-cross" };
    juce::File scratch;

    void SetUp() override
    {
        scratch = scratchRoot.getFile();
        ASSERT_TRUE (scratch.createDirectory());
    }
    // The directory has to go with its contents here, because deleting it as a single file, as
    // scratchRoot does at its end, fails while something is inside.
    void TearDown() override { scratch.deleteRecursively(); }

    juce::File file (const char* name) const { return scratch.getChildFile (name); }
};
} // namespace

TEST_F (CrossPlatform, InfoShowsTheWindowsClassIdsAndOtherwiseTheLinuxIdentity)
{
    const auto linux = host (Platform::linux, { "info", Arg::bundle() });
    const auto windows = host (Platform::windows, { "info", Arg::bundle() });
    ASSERT_EQ (linux.code, 0) << linux.output;
    ASSERT_EQ (windows.code, 0) << windows.output;
    std::cout << windows.output;

    EXPECT_TRUE (windows.output.contains (
        "cid            01 EF CD AB 82 91 EB FA 4D 61 6E 75 4E 65 61 72  (01EFCDAB-8291-EBFA-4D61-6E754E656172)"));
    EXPECT_TRUE (windows.output.contains (
        "cid            01 EF CD AB 34 12 CD AB 4D 61 6E 75 4E 65 61 72  (01EFCDAB-3412-CDAB-4D61-6E754E656172)"));

    // Every other line, records, buses, parameters, programs and latency, reads the same.
    const auto withoutPlatformLines = [] (const juce::String& text)
    {
        // The module path and the class IDs differ by platform and are left out. Trimming the line
        // ends keeps trailing white space from counting as a difference.
        juce::StringArray lines;
        for (const auto& line : juce::StringArray::fromLines (text))
            if (!line.startsWith ("Module:") && !line.trim().startsWith ("cid "))
                lines.add (line.trimEnd());
        return lines;
    };
    const auto linuxLines = withoutPlatformLines (linux.output), windowsLines = withoutPlatformLines (windows.output);
    // Two empty or cut-off outputs would also be equal, so a minimum number of lines is required
    // first.
    EXPECT_GT (linuxLines.size(), 40);
    EXPECT_EQ (windowsLines.joinIntoString ("\n"), linuxLines.joinIntoString ("\n"));
}

TEST_F (CrossPlatform, RendersOfTheDefaultsAndEveryProgramMatchTheLinuxBundle)
{
    // One platform writes the riff once and both read that same file, so a difference between the
    // renders cannot come from the input.
    const auto riff = file ("riff.wav");
    ASSERT_EQ (host (Platform::linux, { "riff", riff, "--seconds", "4" }).code, 0);

    struct Setting
    {
        const char* label;
        std::vector<Arg> args;
    };
    const Setting settings[] {
        { "defaults", {} },
        { "defaults at 8x", { "--set", "oversampling=2" } },
        { "program 0", { "--program", "0" } },
        { "program 1", { "--program", "1" } },
        { "program 2", { "--program", "2" } },
        { "program 3", { "--program", "3" } },
        { "program 4", { "--program", "4" } },
        { "program 5", { "--program", "5" } },
        { "program 6", { "--program", "6" } },
    };

    std::cout << std::left << std::setw (16) << "setting" << std::right << std::setw (14) << "max diff dBFS"
              << std::setw (20) << "RMS diff dB re sig"
              << "\n";
    for (const auto& s : settings)
    {
        SCOPED_TRACE (s.label);
        const auto linuxOut = file ("linux.wav"), windowsOut = file ("windows.wav");
        const auto render = [&] (Platform p, const juce::File& out)
        {
            // The fixed arguments come first, input before output, and the options of the setting
            // follow.
            std::vector<Arg> args { "render", Arg::bundle(), riff, out };
            args.insert (args.end(), s.args.begin(), s.args.end());
            return host (p, args);
        };
        const auto linux = render (Platform::linux, linuxOut);
        const auto windows = render (Platform::windows, windowsOut);
        ASSERT_EQ (linux.code, 0) << linux.output;
        ASSERT_EQ (windows.code, 0) << windows.output;

        const auto a = readRender (linuxOut), b = readRender (windowsOut);
        ASSERT_EQ (a.getNumChannels(), b.getNumChannels());
        ASSERT_EQ (a.getNumSamples(), b.getNumSamples());
        ASSERT_GT (marvok::host::rmsDecibels (a), -40.0f) << "the render is too quiet to compare";
        const auto d = compare (a, b);
        std::cout << std::left << std::setw (16) << s.label << std::right << std::fixed << std::setprecision (1)
                  << std::setw (14) << d.maxDbfs << std::setw (20) << d.rmsDbRelative << "\n";
        // One limit serves both measures: the RMS value catches a small error spread over the
        // whole render, the peak a single wrong sample that the RMS would average away.
        EXPECT_LT (d.rmsDbRelative, MARVOK_CROSS_RENDER_LIMIT_DB);
        EXPECT_LT (d.maxDbfs, MARVOK_CROSS_RENDER_LIMIT_DB);
    }
}

TEST_F (CrossPlatform, AStateSavedOnEitherPlatformRestoresTheSameParametersOnTheOther)
{
    // Keeps the lines indented by two spaces, which hold the parameters. The rest may differ
    // between the two loads, because just one of them also saves the state again.
    const auto parameterLines = [] (const juce::String& text)
    {
        juce::StringArray lines;
        for (const auto& line : juce::StringArray::fromLines (text))
            if (line.startsWith ("  "))
                lines.add (line);
        return lines.joinIntoString ("\n");
    };

    for (const auto& [saver, other] :
         { std::pair { Platform::linux, Platform::windows }, { Platform::windows, Platform::linux } })
    {
        SCOPED_TRACE (juce::String ("saved on ") + nameOf (saver));
        const auto saved = file ("saved.state"), again = file ("again.state");
        // Program 3 with a few values moved off it, so that the state holds more than defaults.
        const auto save = host (saver, { "state", Arg::bundle(), "save", saved, "--program", "3", "--set", "drive=22.5",
                                         "--set", "cabinet=3", "--set", "oversampling=1" });
        ASSERT_EQ (save.code, 0) << save.output;

        // Loaded where it was saved and on the other platform: the same parameters, and the other
        // platform writes the state back byte for byte.
        const auto home = host (saver, { "state", Arg::bundle(), "load", saved });
        const auto away = host (other, { "state", Arg::bundle(), "load", saved, "--save-again", again });
        ASSERT_EQ (home.code, 0) << home.output;
        ASSERT_EQ (away.code, 0) << away.output;
        // Equal parameters on both sides would also result if neither had taken the state, so one
        // value set by hand is checked by itself.
        EXPECT_TRUE (home.output.contains ("Amp Drive        = 22.5")) << home.output;
        EXPECT_EQ (parameterLines (away.output), parameterLines (home.output));
        EXPECT_TRUE (away.output.contains ("identical to the loaded state")) << away.output;
    }
}

TEST_F (CrossPlatform, AUserImpulseResponseGivenAsAWindowsPathLoads)
{
    // A Linux state with the custom impulse response's path set to a Z:\ path: the Windows plug-in
    // keeps the path when it loads the file, and drops it (with the cabinet as it was) when not.
    const auto saved = file ("plain.state");
    ASSERT_EQ (host (Platform::linux, { "state", Arg::bundle(), "save", saved }).code, 0);
    juce::MemoryBlock blob;
    ASSERT_TRUE (saved.loadFileAsData (blob));

    const auto impulse = file ("My Cabinet.wav");
    ASSERT_TRUE (juce::File (MARVOK_SOURCE_DIR "/resources/Cab1_Vintage_Dark_48k_24bit.wav").copyFileTo (impulse));

    for (const auto& [target, loads] : { std::pair { impulse, true }, { file ("Not There.wav"), false } })
    {
        SCOPED_TRACE (windowsPath (target).toStdString());
        // The processor's part of the state is "VC2!", the length of its XML text, the text and a
        // zero byte; JUCE's own data follows it and is found from the end, so only those change.
        const auto* bytes = static_cast<const char*> (blob.getData());
        ASSERT_EQ (juce::String (bytes, 4), "VC2!");
        const auto xmlSize = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
        // Makes sure that data follows the zero byte and that the subtraction further down, which
        // is unsigned, cannot wrap.
        ASSERT_LT (xmlSize + 9, blob.getSize());
        auto xml = juce::String::fromUTF8 (bytes + 8, (int) xmlSize);
        // The replacement finds its place because the root of a fresh state has no attributes.
        // With a path already recorded the text would not match and would stay unchanged.
        xml = xml.replaceFirstOccurrenceOf ("<PARAMETERS>",
                                            "<PARAMETERS customImpulseResponsePath=\"" + windowsPath (target) + "\">");
        const auto text = xml.toStdString();
        juce::MemoryOutputStream crafted;
        crafted.write ("VC2!", 4);
        // The text has grown, so its length is written anew. writeInt() stores it little-endian,
        // as the header needs, and the + 1 on the next line takes in the string's own zero byte.
        crafted.writeInt ((int) text.size());
        crafted.write (text.c_str(), text.size() + 1);
        // Copies what follows the processor's part. With a text of 100 bytes that part ends after
        // 8 + 100 + 1 bytes, so the rest starts at 109.
        crafted.write (bytes + 9 + xmlSize, blob.getSize() - 9 - xmlSize);
        const auto state = file ("custom.state"), again = file ("again.state");
        ASSERT_TRUE (state.replaceWithData (crafted.getData(), crafted.getDataSize()));

        const auto load = host (Platform::windows, { "state", Arg::bundle(), "load", state, "--save-again", again });
        ASSERT_EQ (load.code, 0) << load.output;
        juce::MemoryBlock resaved;
        ASSERT_TRUE (again.loadFileAsData (resaved));
        // The view is given its size because the state contains zero bytes, at which a plain C
        // string would end before the data behind them.
        const std::string_view resavedBytes (static_cast<const char*> (resaved.getData()), resaved.getSize());
        EXPECT_EQ (resavedBytes.find (windowsPath (target).toStdString()) != std::string_view::npos, loads)
            << load.output;
        // When the file is missing the path is dropped from the state, so the state saved again
        // can no longer equal the one loaded.
        EXPECT_EQ (load.output.contains ("identical to the loaded state"), loads) << load.output;
    }
}

TEST_F (CrossPlatform, TheEditorPictureMatchesTheLinuxOne)
{
    const auto linuxPng = file ("linux.png"), windowsPng = file ("windows.png");
    const auto linux = host (Platform::linux, { "snapshot", Arg::bundle(), linuxPng });
    const auto windows = host (Platform::windows, { "snapshot", Arg::bundle(), windowsPng });
    ASSERT_EQ (linux.code, 0) << linux.output;
    ASSERT_EQ (windows.code, 0) << windows.output;

    const auto a = juce::ImageFileFormat::loadFrom (linuxPng), b = juce::ImageFileFormat::loadFrom (windowsPng);
    ASSERT_TRUE (a.isValid() && b.isValid());
    // The loops below take their bounds from the first picture and read both, so the sizes must
    // agree.
    ASSERT_EQ (a.getBounds(), b.getBounds());
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    std::cout << "editor picture " << a.getWidth() << " x " << a.getHeight() << ", " << differing << " pixels differ\n";
    // No tolerance is given: PNG keeps pixels exactly, so one differing pixel comes from the
    // drawing. The count is printed first, so it is in the log either way.
    EXPECT_EQ (differing, 0);
}
