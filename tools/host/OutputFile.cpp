/*
 * Writes a block of bytes to a path, choosing the method by what the path names. On Windows JUCE's
 * own replacement does the work. Elsewhere a stat result leads to one of two routes: devices and
 * FIFOs are opened and written in place, while regular and new files go through a temporary
 * sibling that is renamed over the target. Each step that fails puts its reason into the error
 * text and returns false.
 */
#include "host/OutputFile.h"

#if !JUCE_WINDOWS
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace marvok::host
{
#if JUCE_WINDOWS
// Windows has no device nodes or FIFOs among ordinary paths; JUCE's replacement writes a
// temporary file beside the target and moves it over.
bool writeOutputFile (const juce::File& file, const juce::MemoryBlock& bytes, juce::String& error)
{
    if (file.isDirectory())
    {
        error = "cannot write " + file.getFullPathName() + ": it is a directory";
        return false;
    }
    if (!file.replaceWithData (bytes.getData(), bytes.getSize()))
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }
    return true;
}
#else
namespace
{
juce::String failure (const juce::String& path, const juce::String& why) { return "cannot write " + path + ": " + why; }

juce::String systemError (int code = errno) { return juce::String (std::strerror (code)); }

// One write may accept fewer bytes than offered, as a pipe often does: if 4096 of 10000 are taken,
// the next call starts at offset 4096 with 5904 left. An interrupted call is repeated. An empty
// block succeeds without any write.
bool writeAll (int fd, const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    size_t done = 0;
    while (done < bytes.getSize())
    {
        const auto n = ::write (fd, data + done, bytes.getSize() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += (size_t) n;
    }
    return true;
}

// A device or FIFO takes the bytes where it is: opened without creating or truncating anything.
bool writeIntoSpecialFile (const juce::String& path, const juce::MemoryBlock& bytes, juce::String& error)
{
    const auto fd = ::open (path.toRawUTF8(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
    {
        error = failure (path, systemError());
        return false;
    }
    auto ok = writeAll (fd, bytes);
    // Saved before close, which may change errno, so that a failed write is reported with its own
    // reason.
    const auto code = errno;
    ok = (::close (fd) == 0) && ok;
    if (!ok)
        error = failure (path, systemError (code));
    return ok;
}

mode_t modeForNewFile()
{
    // The mask can only be read by setting it, so it is put back at once. With a mask of 022 a new
    // file gets 0644.
    const auto mask = ::umask (0);
    ::umask (mask);
    return (mode_t) (0666 & ~mask);
}

// A file of our own beside the target, created exclusively so nothing else is ever opened.
int createSibling (const juce::File& target, juce::String& siblingPath)
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        siblingPath = target
                          .getSiblingFile ("." + target.getFileName() + ".tmp-" + juce::String ((int) ::getpid()) + "-"
                                           + juce::String (attempt))
                          .getFullPathName();
        // O_EXCL makes the open fail if the name is taken, even by a symbolic link, and the next
        // attempt number is tried. Any other error ends the search, since a new name would not
        // help. Mode 0600 keeps the unfinished file private.
        const auto fd = ::open (siblingPath.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool replaceRegularFile (const juce::File& target, mode_t mode, const juce::MemoryBlock& bytes, juce::String& error)
{
    juce::String temporary;
    const auto fd = createSibling (target, temporary);
    if (fd < 0)
    {
        error = failure (target.getFullPathName(), systemError());
        return false;
    }

    // The final mode is set before the rename, so the target name never shows the temporary 0600.
    // It follows the writing because a write may clear set-user-ID bits.
    auto ok = writeAll (fd, bytes) && ::fchmod (fd, mode) == 0;
    auto code = errno;
    ok = (::close (fd) == 0) && ok;
    if (ok && ::rename (temporary.toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        ok = false;
        code = errno;
    }
    if (!ok)
    {
        ::unlink (temporary.toRawUTF8());
        error = failure (target.getFullPathName(), systemError (code));
    }
    return ok;
}
} // namespace

bool writeOutputFile (const juce::File& file, const juce::MemoryBlock& bytes, juce::String& error)
{
    const auto path = file.getFullPathName();
    struct stat status
    {
    };

    // stat follows symbolic links: what counts is what the path finally names.
    if (::stat (path.toRawUTF8(), &status) != 0)
    {
        const auto code = errno;
        struct stat link
        {
        };
        // ENOENT also arises for a link whose target is missing. lstat looks at the link itself,
        // so its success tells that case from a path where nothing exists.
        if (code != ENOENT || ::lstat (path.toRawUTF8(), &link) == 0)
        {
            error =
                failure (path, code == ENOENT ? juce::String ("it is a symbolic link to nothing") : systemError (code));
            return false;
        }
        return replaceRegularFile (file, modeForNewFile(), bytes, error);
    }

    if (S_ISDIR (status.st_mode))
    {
        error = failure (path, "it is a directory");
        return false;
    }
    if (!S_ISREG (status.st_mode))
        return writeIntoSpecialFile (path, bytes, error);

    // rename would replace a symbolic link itself, so the real path is used; the temporary file
    // then also lies in the real target's folder, on the same file system, as rename requires.
    char resolved[PATH_MAX];
    if (::realpath (path.toRawUTF8(), resolved) == nullptr)
    {
        error = failure (path, systemError());
        return false;
    }
    return replaceRegularFile (juce::File (juce::String::fromUTF8 (resolved)), status.st_mode & 07777, bytes, error);
}
#endif
} // namespace marvok::host
