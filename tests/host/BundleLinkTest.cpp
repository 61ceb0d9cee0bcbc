#include "BundleFixture.h"

#include <dlfcn.h>

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

// The bundle links even when a library or symbol is missing and then fails only when a host
// loads it, so these tests ask the dynamic loader itself, and ask Debian which packages provide
// what it found: a user's machine has the runtime libraries, never the development packages.
namespace
{
// Runs a command and returns its standard output; fails the calling test on a non-zero exit.
juce::String run (const juce::StringArray& command)
{
    juce::ChildProcess process;
    if (!process.start (command, juce::ChildProcess::wantStdOut))
    {
        ADD_FAILURE() << "cannot start " << command.joinIntoString (" ");
        return {};
    }
    const auto output = process.readAllProcessOutput();
    EXPECT_TRUE (process.waitForProcessToFinish (60000)) << command.joinIntoString (" ");
    EXPECT_EQ (process.getExitCode(), 0u) << command.joinIntoString (" ") << "\n" << output;
    return output;
}

struct Dependency
{
    juce::String soname; // as the bundle or one of its libraries names it
    juce::String path; // where the loader found it; empty for the kernel's vDSO
};

// `ldd -r` loads the object as the loader would, binds every symbol and reports what it could
// not resolve as "not found" (a library) or "undefined symbol" (a function or variable).
std::vector<Dependency> resolveDependencies (const juce::String& lddOutput)
{
    std::vector<Dependency> result;
    for (const auto& rawLine : juce::StringArray::fromLines (lddOutput))
    {
        const auto line = rawLine.trim();
        if (line.isEmpty())
            continue;
        EXPECT_FALSE (line.contains ("not found")) << line;
        EXPECT_FALSE (line.contains ("undefined symbol")) << line;

        Dependency dependency;
        dependency.soname = line.upToFirstOccurrenceOf (" ", false, false);
        if (line.contains ("=>"))
            dependency.path =
                line.fromFirstOccurrenceOf ("=> ", false, false).upToFirstOccurrenceOf (" (", false, false);
        else if (line.startsWithChar ('/'))
            dependency.path = dependency.soname;
        result.push_back (dependency);
    }
    return result;
}

// The installed package that owns the file, asked under its path and its real path since a
// merged /usr lets the loader report /lib where the package lists /usr/lib.
juce::String owningPackage (const juce::String& path)
{
    const juce::File file (path);
    for (const auto& candidate :
         { path, file.getLinkedTarget().getFullPathName(), path.startsWith ("/lib") ? "/usr" + path : path })
    {
        juce::ChildProcess process;
        if (process.start (juce::StringArray { "dpkg-query", "-S", candidate }, juce::ChildProcess::wantStdOut))
        {
            const auto output = process.readAllProcessOutput();
            process.waitForProcessToFinish (60000);
            if (process.getExitCode() == 0)
                return output.upToFirstOccurrenceOf (":", false, false).trim();
        }
    }
    return {};
}
} // namespace

class BundleLinkTest : public BundleTest
{
protected:
    static juce::String sharedObjectPath()
    {
        return marvok::host::Vst3Module::sharedObjectFor (bundle()).getFullPathName();
    }

    static std::vector<Dependency> dependencies()
    {
        return resolveDependencies (run ({ "ldd", "-r", sharedObjectPath() }));
    }
};

TEST_F (BundleLinkTest, EveryLibraryAndSymbolResolvesAndComesFromARuntimePackage)
{
    const auto needed = dependencies();
    ASSERT_FALSE (needed.empty());

    const bool haveDpkg = juce::File ("/usr/bin/dpkg-query").existsAsFile();
    std::cout << "Marvok.so needs:\n";
    for (const auto& dependency : needed)
    {
        if (dependency.path.isEmpty())
            continue; // the vDSO, provided by the kernel
        const auto package = haveDpkg ? owningPackage (dependency.path) : juce::String ("?");
        std::cout << "  " << dependency.soname << " => " << dependency.path << " (" << package << ")\n";
        if (!haveDpkg)
            continue;
        EXPECT_TRUE (package.isNotEmpty()) << dependency.path << " belongs to no installed package";
        EXPECT_FALSE (package.endsWith ("-dev")) << dependency.path << " comes from " << package;
    }
}

TEST_F (BundleLinkTest, FftwIsLinkedInAndKeptPrivate)
{
    for (const auto& dependency : dependencies())
        EXPECT_FALSE (dependency.soname.startsWith ("libfftw3")) << "FFTW should be linked in, not needed at run time";

    // FFTW's version string is in the object only when the archive was pulled in, and that
    // happens only when JUCE's FFT was compiled to call it.
    juce::MemoryBlock contents;
    ASSERT_TRUE (juce::File (sharedObjectPath()).loadFileAsData (contents));
    const std::string_view bytes (static_cast<const char*> (contents.getData()), contents.getSize());
    EXPECT_NE (bytes.find ("fftw-3."), std::string_view::npos) << "JUCE's FFT does not use FFTW in the bundle";

    auto* handle = dlopen (sharedObjectPath().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (handle, nullptr) << dlerror();
    for (const char* symbol : { "fftwf_plan_dft_1d", "fftwf_execute_dft", "fftwf_version" })
        EXPECT_EQ (dlsym (handle, symbol), nullptr) << symbol << " is exported and could clash with a host's FFTW";
}

TEST_F (BundleLinkTest, LoadsWithEverySymbolBoundAtOnce)
{
    // RTLD_NOW binds every reference now, where RTLD_LAZY would defer a missing function until
    // the first call. The handle stays open: other tests in this binary use the same module.
    auto* handle = dlopen (sharedObjectPath().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (handle, nullptr) << dlerror();
    for (const char* entryPoint : { "GetPluginFactory", "ModuleEntry", "ModuleExit" })
        EXPECT_NE (dlsym (handle, entryPoint), nullptr) << entryPoint;
}
