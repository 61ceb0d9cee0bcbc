/*
 * Loads a plug-in binary into the process, makes its entry call and later its exit call, and
 * unloads it. The handle records that a binary is loaded, and the entered flag that it is owed an
 * exit call. Opening sets both and closing resets both, so closing twice does nothing the second
 * time.
 */
#include "host/ModuleLibrary.h"

#if JUCE_WINDOWS
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace marvok::host
{
namespace
{
#if JUCE_WINDOWS
constexpr const char* platformFolder = "Contents/x86_64-win";
constexpr const char* binaryExtension = ".vst3";
constexpr const char* entryCall = "InitDll";
constexpr const char* exitCall = "ExitDll";
using EntryProc = bool (*)();
#else
constexpr const char* platformFolder = "Contents/x86_64-linux";
constexpr const char* binaryExtension = ".so";
constexpr const char* entryCall = "ModuleEntry";
constexpr const char* exitCall = "ModuleExit";
using EntryProc = bool (*) (void*);
#endif
using ExitProc = bool (*)();

void* loadBinary (const juce::File& binary, juce::String& error)
{
#if JUCE_WINDOWS
    auto* handle = (void*) LoadLibraryW (binary.getFullPathName().toWideCharPointer());
    if (handle == nullptr)
        error = "LoadLibrary failed with error " + juce::String ((int) GetLastError());
#else
    // RTLD_NOW makes unresolved functions fail here instead of at a later call; RTLD_LOCAL keeps
    // the module's symbols out of the lookup for libraries loaded afterwards.
    auto* handle = dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        error = "dlopen failed: " + juce::String (dlerror());
#endif
    return handle;
}

void unloadBinary (void* handle)
{
#if JUCE_WINDOWS
    FreeLibrary ((HMODULE) handle);
#else
    dlclose (handle);
#endif
}
} // namespace

juce::File ModuleLibrary::binaryFor (const juce::File& bundle)
{
    if (!bundle.isDirectory())
        return bundle;
    // On Linux a folder Amp.vst3 gives Amp.vst3/Contents/x86_64-linux/Amp.so; whether that file
    // exists is not checked here.
    return bundle.getChildFile (platformFolder).getChildFile (bundle.getFileNameWithoutExtension() + binaryExtension);
}

const char* ModuleLibrary::entryName() noexcept { return entryCall; }
const char* ModuleLibrary::exitName() noexcept { return exitCall; }

void* ModuleLibrary::symbol (const char* name) const
{
    if (handle == nullptr)
        return nullptr;
#if JUCE_WINDOWS
    return reinterpret_cast<void*> (GetProcAddress ((HMODULE) handle, name));
#else
    return dlsym (handle, name);
#endif
}

bool ModuleLibrary::open (const juce::File& binary, juce::String& error)
{
    // An earlier module is exited and unloaded first, otherwise its handle would be overwritten
    // and lost.
    close();
    handle = loadBinary (binary, error);
    if (handle == nullptr)
        return false;

    auto entry = reinterpret_cast<EntryProc> (symbol (entryName()));
    // Both names are checked before the entry call, so a module that has been entered can also be
    // exited.
    if (entry == nullptr || symbol (exitName()) == nullptr)
    {
        error = juce::String ("the module lacks ") + entryName() + " or " + exitName();
        close();
        return false;
    }
#if JUCE_WINDOWS
    entered = entry();
#else
    entered = entry (handle);
#endif
    if (!entered)
    {
        error = juce::String (entryName()) + " returned false";
        close();
        return false;
    }
    return true;
}

void ModuleLibrary::close()
{
    if (handle == nullptr)
        return;
    // The exit call lives in the binary, so it must run before unloading. After a failed entry
    // call it is skipped.
    if (entered)
        reinterpret_cast<ExitProc> (symbol (exitName()))();
    entered = false;
    unloadBinary (handle);
    handle = nullptr;
}
} // namespace marvok::host
