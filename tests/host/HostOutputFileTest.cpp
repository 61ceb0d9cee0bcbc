#include "BundleFixture.h"

#include "host/OutputFile.h"
#include "host/Render.h"
#include "host/Riff.h"

#include <future>

#if !JUCE_WINDOWS
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

using namespace marvok;

namespace
{
class Scratch
{
public:
    Scratch() { directory.createDirectory(); }
    ~Scratch() { directory.deleteRecursively(); }

    juce::File operator/ (const char* name) const { return directory.getChildFile (name); }
    int countEntries() const { return directory.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"); }

private:
    juce::File directory = juce::File::getSpecialLocation (juce::File::tempDirectory)
                               .getChildFile ("marvok-output-" + juce::Uuid().toString());
};

juce::MemoryBlock bytesOf (const char* text) { return { text, std::strlen (text) }; }

bool write (const juce::File& file, const char* text, juce::String& error)
{
    return host::writeOutputFile (file, bytesOf (text), error);
}

// Device nodes, FIFOs and symbolic links are the POSIX side of the output rules.
#if !JUCE_WINDOWS
mode_t typeOf (const juce::File& file)
{
    struct stat status
    {
    };
    return ::lstat (file.getFullPathName().toRawUTF8(), &status) == 0 ? (status.st_mode & S_IFMT) : 0;
}

mode_t permissionsOf (const juce::File& file)
{
    struct stat status
    {
    };
    return ::stat (file.getFullPathName().toRawUTF8(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

// A device node that behaves as /dev/null, made in the scratch directory: needs root, as CI runs,
// and a file system that lets device nodes be opened.
bool makeNullDevice (const juce::File& file)
{
    const auto path = file.getFullPathName().toRawUTF8();
    if (::mknod (path, S_IFCHR | 0666, makedev (1, 3)) != 0)
        return false;
    const auto fd = ::open (path, O_WRONLY);
    if (fd >= 0)
        ::close (fd);
    return fd >= 0;
}
#endif
} // namespace

#if JUCE_WINDOWS
// On Windows the rules come down to regular files and directories: a file is replaced whole, by
// JUCE's move of a temporary file over it, and a directory is refused and kept.
TEST (HostOutputFile, RegularFilesAreReplacedWholeAndDirectoriesAreRefused)
{
    Scratch scratch;
    juce::String error;

    const auto fresh = scratch / "new.wav";
    ASSERT_TRUE (write (fresh, "new", error)) << error;
    EXPECT_EQ (fresh.loadFileAsString(), "new");

    const auto old = scratch / "old.wav";
    ASSERT_TRUE (old.replaceWithText ("a much longer old content"));
    ASSERT_TRUE (write (old, "short", error)) << error;
    EXPECT_EQ (old.loadFileAsString(), "short");

    const auto directory = scratch / "out.wav";
    ASSERT_TRUE (directory.createDirectory());
    EXPECT_FALSE (write (directory, "bytes", error));
    EXPECT_TRUE (error.contains (directory.getFullPathName()) && error.contains ("it is a directory")) << error;
    EXPECT_TRUE (directory.isDirectory());

    EXPECT_EQ (scratch.countEntries(), 3) << "a temporary file was left behind";
}
#else

TEST (HostOutputFile, RegularFilesAreReplacedWholeThroughARename)
{
    Scratch scratch;
    juce::String error;

    // A new file gets the usual permissions; an old one keeps its own and loses its longer tail.
    const auto fresh = scratch / "new.wav";
    ASSERT_TRUE (write (fresh, "new", error)) << error;
    EXPECT_EQ (fresh.loadFileAsString(), "new");
    const auto mask = ::umask (0);
    ::umask (mask);
    EXPECT_EQ (permissionsOf (fresh), (mode_t) (0666 & ~mask));

    const auto old = scratch / "old.wav";
    ASSERT_TRUE (old.replaceWithText ("a much longer old content"));
    ASSERT_EQ (::chmod (old.getFullPathName().toRawUTF8(), 0640), 0);
    ASSERT_TRUE (write (old, "short", error)) << error;
    EXPECT_EQ (old.loadFileAsString(), "short");
    EXPECT_EQ (permissionsOf (old), (mode_t) 0640);

    // A link to a regular file stays a link; its target takes the bytes.
    const auto linked = scratch / "linked.wav";
    ASSERT_TRUE (old.createSymbolicLink (linked, false));
    ASSERT_TRUE (write (linked, "through the link", error)) << error;
    EXPECT_EQ (typeOf (linked), (mode_t) S_IFLNK);
    EXPECT_EQ (old.loadFileAsString(), "through the link");

    EXPECT_EQ (scratch.countEntries(), 3) << "a temporary file was left behind";
}

TEST (HostOutputFile, DirectoriesAndBrokenLinksAreRefusedAndKept)
{
    Scratch scratch;
    const auto directory = scratch / "out.wav";
    ASSERT_TRUE (directory.createDirectory());
    const auto toDirectory = scratch / "to-directory.wav";
    ASSERT_TRUE (directory.createSymbolicLink (toDirectory, false));
    const auto dangling = scratch / "dangling.wav";
    ASSERT_TRUE ((scratch / "missing").createSymbolicLink (dangling, false));

    for (const auto& [file, type, message] : { std::tuple { directory, (mode_t) S_IFDIR, "it is a directory" },
                                               std::tuple { toDirectory, (mode_t) S_IFLNK, "it is a directory" },
                                               std::tuple { dangling, (mode_t) S_IFLNK, "symbolic link to nothing" } })
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        juce::String error;
        EXPECT_FALSE (write (file, "bytes", error));
        EXPECT_TRUE (error.contains (file.getFullPathName()) && error.contains (message)) << error;
        EXPECT_EQ (typeOf (file), type);
    }
    EXPECT_TRUE (directory.isDirectory());
    EXPECT_EQ (scratch.countEntries(), 3);
}

TEST (HostOutputFile, FifoIsWrittenIntoAndStaysAFifo)
{
    Scratch scratch;
    const auto fifo = scratch / "out.wav";
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const juce::MemoryBlock bytes (100000, true); // more than a pipe holds at once

    auto received = std::async (std::launch::async,
                                [&fifo]
                                {
                                    juce::MemoryBlock all;
                                    juce::FileInputStream in (fifo);
                                    in.readIntoMemoryBlock (all);
                                    return all;
                                });
    juce::String error;
    const auto written = host::writeOutputFile (fifo, bytes, error);
    EXPECT_TRUE (written) << error;
    if (!written) // let the reader's open return, so the test ends
        ::close (::open (fifo.getFullPathName().toRawUTF8(), O_RDWR));
    EXPECT_EQ (received.get(), written ? bytes : juce::MemoryBlock());
    EXPECT_EQ (typeOf (fifo), (mode_t) S_IFIFO);
}

// The host program itself, as a user times a render without keeping it: a device node, also
// behind a link, takes the output and stays what it is.
TEST_F (BundleTest, RenderIntoADeviceKeepsTheDeviceAndRefusesADirectory)
{
    Scratch scratch;
    const auto device = scratch / "null";
    if (!makeNullDevice (device))
        GTEST_SKIP() << "no device node can be made and opened here (needs root)";
    const auto riff = scratch / "riff.wav";
    juce::String error;
    ASSERT_TRUE (host::writeWav (riff, host::synthesiseRiff (48000, 0.25), 48000, error)) << error;

    const auto render = [&] (const juce::File& out)
    {
        juce::ChildProcess child;
        EXPECT_TRUE (child.start ({ MARVOK_HOST_TOOL_PATH, "render", bundle().getFullPathName(), riff.getFullPathName(),
                                    out.getFullPathName() }));
        const auto text = child.readAllProcessOutput();
        child.waitForProcessToFinish (60000);
        return std::pair { (int) child.getExitCode(), text };
    };

    const auto link = scratch / "to-null.wav";
    ASSERT_TRUE (device.createSymbolicLink (link, false));
    for (const auto& out : { device, link })
    {
        const auto [code, text] = render (out);
        EXPECT_EQ (code, 0) << text;
    }
    EXPECT_EQ (typeOf (device), (mode_t) S_IFCHR);
    EXPECT_EQ (typeOf (link), (mode_t) S_IFLNK);

    const auto directory = scratch / "out";
    ASSERT_TRUE (directory.createDirectory());
    const auto [directoryCode, directoryText] = render (directory);
    EXPECT_EQ (directoryCode, 1);
    EXPECT_TRUE (directoryText.contains ("it is a directory")) << directoryText;
    EXPECT_TRUE (directory.isDirectory());
}
#endif
