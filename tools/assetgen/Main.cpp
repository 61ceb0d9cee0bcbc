// marvok-assetgen OUTPUT_DIR: writes every embedded resource of the resource table into OUTPUT_DIR.
// The output depends on nothing but this code, so running it again gives the same bytes.
#include "processor/ResourceTable.h"
#include "tools/assetgen/Artwork.h"
#include "tools/assetgen/CabinetSynth.h"
#include "tools/assetgen/PngFile.h"

#include <juce_events/juce_events.h>

#include <cstdio>

namespace
{
using marvok::resources::Resource;

// Finds the cabinet design that names this table position. When no design does, the result is
// empty and the size comparison in main counts the resource as failed.
std::vector<uint8_t> makeImpulseResponse (size_t tableIndex, const Resource& resource)
{
    constexpr int sampleRate = 48000;
    // The table's byte count decides the length of the response: a size of 144044 leaves 144000
    // bytes after the header, which is 48000 frames or one second. The division rounds down, so
    // the size has to be 44 plus a multiple of 3 to come out even.
    constexpr int headerBytes = 44, bytesPerFrame = 3;
    for (const auto& design : marvok::assets::cabinetDesigns)
        if ((size_t) design.resourceIndex == tableIndex)
            return marvok::assets::encodeWav24 (
                marvok::assets::synthesiseCabinet (design, (resource.bytes - headerBytes) / bytesPerFrame, sampleRate),
                sampleRate);
    return {};
}

// Picks the drawing by resource name. Backgrounds and marks receive the full image size, while the
// controls receive the height of one frame and work out the rest themselves. An unknown name gives
// a null image, whose width and height are 0.
juce::Image drawImage (const Resource& r)
{
    namespace res = marvok::resources;
    using namespace marvok::assets;
    const juce::String name (r.name);
    const auto frameHeight = res::frameSizeOf (r).height;
    if (name == res::fullBackground)
        return drawFullBackground (r.width, r.height);
    if (name == res::reducedBackground)
        return drawReducedBackground (r.width, r.height);
    if (name == res::aboutBackground)
        return drawAboutBackground (r.width, r.height);
    if (name == res::knobStrip)
        return drawKnobStrip (frameHeight, r.frames);
    if (name == res::powerSwitch)
        return drawPowerSwitch (frameHeight);
    if (name == res::optionsButton)
        return drawOptionsButton (frameHeight);
    if (name == res::clipLed)
        return drawClipLed (frameHeight);
    if (name == res::jucelogo)
        return drawJuceMark (r.width, r.height);
    if (name == res::clogo)
        return drawCppMark (r.width, r.height);
    if (name == res::vstlogo)
        return drawVstMark (r.width, r.height);
    if (name == res::youtubelogo)
        return drawChannelMark (r.width, r.height);
    if (name == res::makerLogo)
        return drawMakerMark (r.width, r.height);
    return {};
}

// The picture, checked against the table's size and colour type, encoded and padded to its byte count.
std::vector<uint8_t> makeImage (const Resource& resource)
{
    // Any kind other than rgbaImage has to come back without an alpha channel, which is why the
    // panels are drawn as RGB and the marks as ARGB.
    const auto image = drawImage (resource);
    const auto wantAlpha = resource.kind == marvok::resources::Kind::rgbaImage;
    if (image.getWidth() != resource.width || image.getHeight() != resource.height
        || image.hasAlphaChannel() != wantAlpha)
    {
        std::fprintf (stderr, "%s: drawn with the wrong size or pixel format\n", resource.fileName);
        return {};
    }
    auto png = marvok::assets::encodePng (image);
    // Comparing this figure with the table's byte count shows how much room a drawing has left.
    std::printf ("%s: %zu bytes before padding\n", resource.fileName, png.size());
    // A failed pad is only reported here. The PNG is returned at its own length, and the
    // comparison in main decides whether it counts.
    if (!marvok::assets::padPng (png, (size_t) resource.bytes))
        std::fprintf (stderr, "%s: too large to pad to %d bytes, draw it simpler\n", resource.fileName, resource.bytes);
    return png;
}

std::vector<uint8_t> makeResource (size_t tableIndex, const Resource& resource)
{
    if (resource.kind == marvok::resources::Kind::impulseResponse)
        return makeImpulseResponse (tableIndex, resource);
    return makeImage (resource);
}
} // namespace

// Exits with 2 for wrong usage, 1 when the directory or any resource failed, and 0 when everything
// was written. One failed resource does not stop the others.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: marvok-assetgen OUTPUT_DIR\n");
        return 2;
    }
    // Fonts and the software renderer expect JUCE to be initialised.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    // A relative argument is taken from the current directory; an absolute path is kept as it is.
    const juce::File outputDir (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    if (!outputDir.createDirectory())
    {
        std::fprintf (stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    int failures = 0;
    // The index goes along with the entry because cabinet designs refer to resources by table
    // position.
    for (size_t i = 0; i < marvok::resources::all.size(); ++i)
    {
        const auto& resource = marvok::resources::all[i];
        const auto bytes = makeResource (i, resource);
        const auto file = outputDir.getChildFile (resource.fileName);
        // The size is tested first, so data of the wrong length never replaces a file already
        // there.
        if ((int) bytes.size() != resource.bytes || !file.replaceWithData (bytes.data(), bytes.size()))
        {
            std::fprintf (stderr, "%s: %zu bytes made, %d wanted, or not writable\n", resource.fileName, bytes.size(),
                          resource.bytes);
            ++failures;
            continue;
        }
        std::printf ("wrote %s (%zu bytes)\n", resource.fileName, bytes.size());
    }
    return failures == 0 ? 0 : 1;
}
