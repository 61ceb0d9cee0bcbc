/*
 * Loads a VST3 shared object, keeps it loaded for as long as a Vst3Module lives, and copies the
 * factory's descriptions into plain records. open takes the steps in order and undoes those
 * already done when one fails, so an existing object has both a valid handle and a factory. The
 * records own their strings and outlive the module, but anything created through the factory must
 * be released before it.
 */
#include "host/Vst3Module.h"
#include "host/Vst3Strings.h"

#include <dlfcn.h>

namespace marvok::host
{
using namespace Steinberg;

namespace
{
using ModuleEntryProc = bool (*) (void*);
using ModuleExitProc = bool (*)();
using GetFactoryProc = IPluginFactory* (PLUGIN_API*) ();

// Gives nullptr when the module does not export the name.
template <typename Proc>
Proc lookUp (void* handle, const char* name)
{
    return reinterpret_cast<Proc> (dlsym (handle, name));
}

// Taking the array by reference keeps its size in the type, so a class ID of another length fails
// to compile.
template <size_t N>
std::array<std::uint8_t, 16> toBytes (const char (&cid)[N])
{
    static_assert (N == 16);
    std::array<std::uint8_t, 16> bytes {};
    std::memcpy (bytes.data(), cid, 16);
    return bytes;
}
} // namespace

// Each byte becomes two capital digits, so 0x0a and 0xff give "0A FF".
juce::String toHexBytes (const std::array<std::uint8_t, 16>& cid)
{
    juce::StringArray parts;
    for (auto b : cid)
        parts.add (juce::String::toHexString ((int) b).paddedLeft ('0', 2).toUpperCase());
    return parts.joinIntoString (" ");
}

// A directory /x/Foo.vst3 gives /x/Foo.vst3/Contents/x86_64-linux/Foo.so. A path that does not
// exist is returned unchanged, and open then reports it as missing.
juce::File Vst3Module::sharedObjectFor (const juce::File& bundle)
{
    if (! bundle.isDirectory())
        return bundle; // already the shared object itself
    return bundle.getChildFile ("Contents/x86_64-linux").getChildFile (bundle.getFileNameWithoutExtension() + ".so");
}

std::unique_ptr<Vst3Module> Vst3Module::open (const juce::File& bundle, juce::String& error)
{
    const auto so = sharedObjectFor (bundle);
    if (! so.existsAsFile())
    {
        error = "no VST3 module at " + so.getFullPathName();
        return {};
    }

    // RTLD_NOW makes unresolved symbols fail here with a message instead of at a later call, and
    // RTLD_LOCAL keeps the module's symbols from serving other libraries.
    auto* handle = dlopen (so.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        error = "dlopen failed: " + juce::String (dlerror());
        return {};
    }

    auto entry = lookUp<ModuleEntryProc> (handle, "ModuleEntry");
    auto getFactory = lookUp<GetFactoryProc> (handle, "GetPluginFactory");
    // ModuleExit is checked here although it is called much later, so the destructor can call it
    // without a test.
    if (entry == nullptr || getFactory == nullptr || lookUp<ModuleExitProc> (handle, "ModuleExit") == nullptr)
    {
        error = "the module lacks ModuleEntry, ModuleExit or GetPluginFactory";
        dlclose (handle);
        return {};
    }

    if (! entry (handle))
    {
        error = "ModuleEntry returned false";
        dlclose (handle);
        return {};
    }

    auto* factory = getFactory();
    if (factory == nullptr)
    {
        error = "GetPluginFactory returned no factory";
        // ModuleEntry has succeeded by now, so it must be paired with ModuleExit before unloading,
        // unlike in the failures above.
        lookUp<ModuleExitProc> (handle, "ModuleExit")();
        dlclose (handle);
        return {};
    }

    return std::unique_ptr<Vst3Module> (new Vst3Module (handle, factory));
}

Vst3Module::Vst3Module (void* h, IPluginFactory* f) : handle (h), factory (f) {}

// The factory's code lives in the shared object, so releasing it after dlclose would jump into
// unmapped memory.
Vst3Module::~Vst3Module()
{
    factory->release();
    lookUp<ModuleExitProc> (handle, "ModuleExit")();
    dlclose (handle);
}

FactoryRecord Vst3Module::readFactoryRecord() const
{
    // Zeroed so that a factory which fills in nothing leaves zeros to read.
    PFactoryInfo info {};
    factory->getFactoryInfo (&info);
    return { fromVst (info.vendor), fromVst (info.url), fromVst (info.email), info.flags };
}

std::vector<ClassRecord> Vst3Module::readClassRecords() const
{
    // The newer interfaces are optional. Each pointer is null if the factory lacks that interface,
    // and the matching fields then keep their defaults.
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
            // Tells a class without UTF-16 information from one whose UTF-16 strings are empty.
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

// The result points into the caller's vector, so it is valid only while that vector lives
// unchanged.
const ClassRecord* findClass (const std::vector<ClassRecord>& classes, const char* category)
{
    for (auto& c : classes)
        if (c.category == category)
            return &c;
    return nullptr;
}
} // namespace marvok::host
