/*
 * Checks what a host learns from the built VST3 bundle before it processes audio: that it loads,
 * what its factory and class records say, which class IDs create an object, and which buses and
 * sample sizes an instance reports. The expectedClasses table drives both the record check and the
 * creation check, so an ID is written once per platform layout. The factory tests go through
 * module(), while the last two tests ask an instance from makeInstance().
 */
#include "BundleFixture.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

using namespace marvok::host;

namespace
{
using Bytes = std::array<std::uint8_t, 16>;

// One row per class, in the order the factory must list them, since the record test compares by
// index.
struct ExpectedClass
{
    const char* category;
    Bytes cid; // the bytes of the FUID below, in this platform's layout
    // The same ID as four words, equal on both platforms although cid is not. The word 0x9182FAEB
    // is stored as 82 91 EB FA on Windows and as 91 82 FA EB elsewhere.
    std::array<Steinberg::uint32, 4> fuidWords;
};

// The SDK lays a class ID out as a Windows GUID on Windows (the first three fields little-endian)
// and as its four 32-bit words in reading order elsewhere, where COM compatibility is off.
#if JUCE_WINDOWS
const ExpectedClass expectedClasses[] {
    { "Audio Module Class",
      { 0x01, 0xEF, 0xCD, 0xAB, 0x82, 0x91, 0xEB, 0xFA, 0x4D, 0x61, 0x6E, 0x75, 0x4E, 0x65, 0x61, 0x72 },
      { 0xABCDEF01, 0x9182FAEB, 0x4D616E75, 0x4E656172 } },
    { "Component Controller Class",
      { 0x01, 0xEF, 0xCD, 0xAB, 0x34, 0x12, 0xCD, 0xAB, 0x4D, 0x61, 0x6E, 0x75, 0x4E, 0x65, 0x61, 0x72 },
      { 0xABCDEF01, 0x1234ABCD, 0x4D616E75, 0x4E656172 } },
};
// The processor's ID in the other platform's layout, which is another ID here.
const Bytes processorInOtherLayout { 0xAB, 0xCD, 0xEF, 0x01, 0x91, 0x82, 0xFA, 0xEB,
                                     0x4D, 0x61, 0x6E, 0x75, 0x4E, 0x65, 0x61, 0x72 };
#else
// The two IDs differ only in their second word, bytes 4 to 7, so those four bytes alone tell
// processor from controller.
const ExpectedClass expectedClasses[] {
    { "Audio Module Class",
      { 0xAB, 0xCD, 0xEF, 0x01, 0x91, 0x82, 0xFA, 0xEB, 0x4D, 0x61, 0x6E, 0x75, 0x4E, 0x65, 0x61, 0x72 },
      { 0xABCDEF01, 0x9182FAEB, 0x4D616E75, 0x4E656172 } },
    { "Component Controller Class",
      { 0xAB, 0xCD, 0xEF, 0x01, 0x12, 0x34, 0xAB, 0xCD, 0x4D, 0x61, 0x6E, 0x75, 0x4E, 0x65, 0x61, 0x72 },
      { 0xABCDEF01, 0x1234ABCD, 0x4D616E75, 0x4E656172 } },
};
// Derived from the processor's row above by reversing the first four bytes and swapping each of
// the next two pairs; the last eight bytes are the same in both layouts.
const Bytes processorInOtherLayout { 0x01, 0xEF, 0xCD, 0xAB, 0x82, 0x91, 0xEB, 0xFA,
                                     0x4D, 0x61, 0x6E, 0x75, 0x4E, 0x65, 0x61, 0x72 };
#endif

// Reads the bytes back through the SDK's own layout rules, so comparing the result with an FUID
// built from words also checks the layout chosen by the #if. TUID is a plain array and cannot be
// assigned from Bytes, hence the copy.
Steinberg::FUID asFuid (const Bytes& cid)
{
    Steinberg::TUID tuid;
    std::memcpy (tuid, cid.data(), 16);
    return Steinberg::FUID::fromTUID (tuid);
}
} // namespace

TEST_F (BundleTest, BundleSitsAtTheConfiguredPathAndLoads)
{
    EXPECT_TRUE (bundle().isDirectory()) << bundle().getFullPathName();
    EXPECT_TRUE (Vst3Module::sharedObjectFor (bundle()).existsAsFile());
    EXPECT_NO_THROW (module());
}

TEST_F (BundleTest, FactoryRecordNamesTheVendorAndOffersUnicode)
{
    const auto f = module().readFactoryRecord();
    EXPECT_EQ (f.vendor, "Brintoval");
    EXPECT_EQ (f.url, "");
    EXPECT_EQ (f.email, "");
    // The literal pins the number a host reads and the next line ties it to the SDK's name.
    // Equality also rules out extra flags: kClassesDiscardable added to it would give 17.
    EXPECT_EQ (f.flags, 16);
    EXPECT_EQ (f.flags, Steinberg::PFactoryInfo::kUnicode);
}

TEST_F (BundleTest, TwoClassesInOrderWithTheirIdentity)
{
    const auto classes = module().readClassRecords();
    // Must stop the test on a mismatch, because the loop indexes expectedClasses by the number of
    // classes the factory returned.
    ASSERT_EQ (classes.size(), std::size (expectedClasses));

    for (size_t i = 0; i < classes.size(); ++i)
    {
        SCOPED_TRACE ("class " + std::to_string (i));
        const auto& c = classes[i];
        const auto& e = expectedClasses[i];
        EXPECT_EQ (c.category, e.category);
        EXPECT_EQ (toHexBytes (c.cid), toHexBytes (e.cid));
        const auto& w = e.fuidWords;
        EXPECT_TRUE (asFuid (c.cid) == Steinberg::FUID (w[0], w[1], w[2], w[3]));
        EXPECT_EQ (c.cardinality, 0x7FFFFFFF);
        EXPECT_EQ (c.cardinality, Steinberg::PClassInfo::kManyInstances);

        // Each narrow field and its W counterpart must carry the same text. The first pair fixes
        // the element type of the list, so every later field has to convert to the type of c.name.
        // A failure shows the values but not the field, and the trace above adds the class index.
        for (auto& [field, expected] : { std::pair { c.name, "Marvok" },
                                         { c.nameW, "Marvok" },
                                         { c.subCategories, "Fx" },
                                         { c.subCategoriesW, "Fx" },
                                         { c.vendor, "Brintoval" },
                                         { c.vendorW, "Brintoval" },
                                         { c.version, "1.0.0" },
                                         { c.versionW, "1.0.0" },
                                         { c.sdkVersion, "VST 3.8.0" },
                                         { c.sdkVersionW, "VST 3.8.0" },
                                         { c.categoryW, e.category } })
            EXPECT_EQ (field, expected);

        EXPECT_TRUE (c.hasUnicode);
        EXPECT_EQ (c.classFlags, 0u);
        EXPECT_EQ (c.classFlagsW, 0u);
    }
}

TEST_F (BundleTest, UnknownClassIdsGiveNoObject)
{
    const Bytes unknown[] {
        {},
        // the processor's ID with its last byte changed
        { 0xAB, 0xCD, 0xEF, 0x01, 0x91, 0x82, 0xFA, 0xEB, 0x4D, 0x61, 0x6E, 0x75, 0x4E, 0x65, 0x61, 0x73 },
        processorInOtherLayout,
        // the framework's private component-to-controller interface, never a class
        { 0x01, 0x01, 0xAB, 0xAB, 0xAB, 0xCD, 0xEF, 0x01, 0x4D, 0x61, 0x6E, 0x75, 0x4E, 0x65, 0x61, 0x72 },
    };

    for (auto& cid : unknown)
    {
        SCOPED_TRACE (toHexBytes (cid).toStdString());
        Steinberg::TUID tuid;
        std::memcpy (tuid, cid.data(), 16);
        // Starts as a non-null dummy so that the null check below proves createInstance cleared
        // the pointer; starting from null would pass even if it were left untouched.
        void* object = reinterpret_cast<void*> (1);
        EXPECT_NE (module().getFactory().createInstance (tuid, Steinberg::FUnknown::iid, &object),
                   Steinberg::kResultOk);
        EXPECT_EQ (object, nullptr);
    }

    // The known IDs do build objects, so the refusals above are about the IDs alone.
    for (auto& e : expectedClasses)
    {
        Steinberg::TUID tuid;
        std::memcpy (tuid, e.cid.data(), 16);
        Steinberg::FUnknown* object = nullptr;
        ASSERT_EQ (
            module().getFactory().createInstance (tuid, Steinberg::FUnknown::iid, reinterpret_cast<void**> (&object)),
            Steinberg::kResultOk);
        ASSERT_NE (object, nullptr);
        // createInstance hands over a reference, which has to be given back or the object leaks.
        // The assertions above keep a null pointer from reaching this call.
        object->release();
    }
}

TEST_F (BundleTest, StereoInputAndOutputBusesAndNoEventBus)
{
    auto plugin = makeInstance();
    const auto buses = plugin->readAudioBuses();
    // Guards the two fixed indices below, where the input bus is expected before the output bus.
    ASSERT_EQ (buses.size(), 2u);
    EXPECT_TRUE (buses[0].isInput);
    EXPECT_EQ (buses[0].name, "Input");
    EXPECT_FALSE (buses[1].isInput);
    EXPECT_EQ (buses[1].name, "Output");
    for (auto& b : buses)
    {
        EXPECT_EQ (b.channels, 2);
        EXPECT_TRUE (b.active);
    }
    EXPECT_EQ (plugin->countEventBuses(), 0);
}

TEST_F (BundleTest, OnlyThirtyTwoBitProcessingIsAccepted)
{
    auto plugin = makeInstance();
    // Any result other than kResultTrue counts as a refusal, so the test does not depend on which
    // code is returned.
    EXPECT_NE (plugin->getProcessor().canProcessSampleSize (Steinberg::Vst::kSample64), Steinberg::kResultTrue);
    EXPECT_EQ (plugin->getProcessor().canProcessSampleSize (Steinberg::Vst::kSample32), Steinberg::kResultTrue);
}
