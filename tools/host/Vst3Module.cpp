/*
 * Loads a VST3 bundle's binary, obtains its plug-in factory and copies what the factory reports
 * into plain records. open is the way in: it hands the loaded library and the factory to the
 * private constructor, and the object then keeps both until it is destroyed. The records hold
 * their own strings and bytes, so they can be used after the module has gone.
 */
#include "host/Vst3Module.h"
#include "host/Vst3Strings.h"

namespace marvok::host
{
using namespace Steinberg;

namespace
{
using GetFactoryProc = IPluginFactory*(PLUGIN_API*) ();

// Takes the array by reference so that its size is checked at compile time; a bare pointer would
// not match.
template <size_t N>
std::array<std::uint8_t, 16> toBytes (const char (&cid)[N])
{
    static_assert (N == 16);
    std::array<std::uint8_t, 16> bytes {};
    std::memcpy (bytes.data(), cid, 16);
    return bytes;
}
} // namespace

// Writes two upper-case digits per byte in storage order, so 0x0a followed by 0xff becomes "0A
// FF".
juce::String toHexBytes (const std::array<std::uint8_t, 16>& cid)
{
    juce::StringArray parts;
    for (auto b : cid)
        parts.add (juce::String::toHexString ((int) b).paddedLeft ('0', 2).toUpperCase());
    return parts.joinIntoString (" ");
}

juce::File Vst3Module::sharedObjectFor (const juce::File& bundle) { return ModuleLibrary::binaryFor (bundle); }

std::unique_ptr<Vst3Module> Vst3Module::open (const juce::File& bundle, juce::String& error)
{
    const auto binary = sharedObjectFor (bundle);
    if (!binary.existsAsFile())
    {
        error = "no VST3 module at " + binary.getFullPathName();
        return {};
    }

    auto library = std::make_unique<ModuleLibrary>();
    if (!library->open (binary, error))
        return {};

    // The symbol is tested before it is called. A missing entry point and a null factory both end
    // below, where the message tells them apart.
    auto getFactory = reinterpret_cast<GetFactoryProc> (library->symbol ("GetPluginFactory"));
    auto* factory = getFactory != nullptr ? getFactory() : nullptr;
    if (factory == nullptr)
    {
        error = getFactory == nullptr ? "the module lacks GetPluginFactory" : "GetPluginFactory returned no factory";
        return {};
    }

    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<Vst3Module> (new Vst3Module (std::move (library), factory));
}

// Takes over the factory reference obtained in open without adding one; the destructor's single
// release matches it.
Vst3Module::Vst3Module (std::unique_ptr<ModuleLibrary> l, IPluginFactory* f) : library (std::move (l)), factory (f) {}

Vst3Module::~Vst3Module()
{
    // The factory goes before the exit call and the unloading (the library's own destructor,
    // after this body), as hosts release it.
    factory->release();
}

FactoryRecord Vst3Module::readFactoryRecord() const
{
    // Zeroed first, so fields the factory does not fill read as empty strings and 0.
    PFactoryInfo info {};
    factory->getFactoryInfo (&info);
    return { fromVst (info.vendor), fromVst (info.url), fromVst (info.email), info.flags };
}

std::vector<ClassRecord> Vst3Module::readClassRecords() const
{
    // Each pointer is null when the factory does not implement that newer interface, and the
    // matching fields then keep their defaults.
    FUnknownPtr<IPluginFactory2> factory2 (factory);
    FUnknownPtr<IPluginFactory3> factory3 (factory);
    std::vector<ClassRecord> records;

    for (int32 i = 0; i < factory->countClasses(); ++i)
    {
        ClassRecord r;
        PClassInfo basic {};
        factory->getClassInfo (i, &basic);
        r.cid = toBytes (basic.cid);
        r.cardinality = basic.cardinality;
        r.category = fromVst (basic.category);
        r.name = fromVst (basic.name);

        PClassInfo2 info {};
        if (factory2 && factory2->getClassInfo2 (i, &info) == kResultOk)
        {
            r.classFlags = info.classFlags;
            r.subCategories = fromVst (info.subCategories);
            r.vendor = fromVst (info.vendor);
            r.version = fromVst (info.version);
            r.sdkVersion = fromVst (info.sdkVersion);
        }

        PClassInfoW wide {};
        if (factory3 && factory3->getClassInfoUnicode (i, &wide) == kResultOk)
        {
            // Tells a class that reported empty wide strings from one that reported none.
            r.hasUnicode = true;
            r.nameW = fromVst (wide.name);
            r.categoryW = fromVst (wide.category);
            r.subCategoriesW = fromVst (wide.subCategories);
            r.vendorW = fromVst (wide.vendor);
            r.versionW = fromVst (wide.version);
            r.sdkVersionW = fromVst (wide.sdkVersion);
            r.classFlagsW = wide.classFlags;
        }
        records.push_back (r);
    }
    return records;
}

// The match is exact and the first one wins. The pointer refers into the given vector, so it is
// valid only while that vector lives unchanged.
const ClassRecord* findClass (const std::vector<ClassRecord>& classes, const char* category)
{
    for (auto& c : classes)
        if (c.category == category)
            return &c;
    return nullptr;
}
} // namespace marvok::host
