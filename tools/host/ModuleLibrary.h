#pragma once

#include <juce_core/juce_core.h>

namespace marvok::host
{
// The platform's way of loading a VST3 module: where the binary sits in a bundle, how it is
// loaded, and its entry and exit calls (ModuleEntry / ModuleExit on Linux, InitDll / ExitDll on
// Windows), each made once per load.
class ModuleLibrary
{
public:
    // The module binary inside BUNDLE (or BUNDLE itself when it is already a file).
    static juce::File binaryFor (const juce::File& bundle);

    // The names of the entry and exit calls this platform's hosts make.
    static const char* entryName() noexcept;
    static const char* exitName() noexcept;

    // Loads the binary and makes the entry call; false with a reason on failure.
    bool open (const juce::File& binary, juce::String& error);

    // Makes the exit call (once, if the entry call succeeded) and unloads the binary.
    void close();

    void* symbol (const char* name) const;

    ~ModuleLibrary() { close(); }

private:
    void* handle = nullptr;
    bool entered = false;
};
} // namespace marvok::host
