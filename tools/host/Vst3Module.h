#pragma once

#include "host/ModuleLibrary.h"

#include <juce_core/juce_core.h>
#include <pluginterfaces/base/ipluginbase.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace marvok::host
{
// The factory record exactly as the module reports it.
struct FactoryRecord
{
    juce::String vendor, url, email;
    std::int32_t flags = 0;
};

// One class record: the 8-bit PClassInfo2 fields plus the UTF-16 PClassInfoW strings.
struct ClassRecord
{
    std::array<std::uint8_t, 16> cid {};
    std::int32_t cardinality = 0;
    juce::String category, name, subCategories, vendor, version, sdkVersion;
    std::uint32_t classFlags = 0;
    bool hasUnicode = false;
    juce::String nameW, categoryW, subCategoriesW, vendorW, versionW, sdkVersionW;
    std::uint32_t classFlagsW = 0;
};

juce::String toHexBytes (const std::array<std::uint8_t, 16>& cid);

// The first class of the given category ("Audio Module Class", ...), or nullptr.
const ClassRecord* findClass (const std::vector<ClassRecord>& classes, const char* category);

// A VST3 bundle's module binary, loaded the way a host on this platform loads it: the binary,
// its entry call, GetPluginFactory; the factory is released before the exit call and unloading.
class Vst3Module
{
public:
    static std::unique_ptr<Vst3Module> open (const juce::File& bundle, juce::String& error);
    ~Vst3Module();

    Steinberg::IPluginFactory& getFactory() const noexcept { return *factory; }

    FactoryRecord readFactoryRecord() const;
    std::vector<ClassRecord> readClassRecords() const;

    static juce::File sharedObjectFor (const juce::File& bundle);

private:
    Vst3Module (std::unique_ptr<ModuleLibrary> library, Steinberg::IPluginFactory* factory);

    std::unique_ptr<ModuleLibrary> library;
    Steinberg::IPluginFactory* factory = nullptr;

    JUCE_DECLARE_NON_COPYABLE (Vst3Module)
};
} // namespace marvok::host
