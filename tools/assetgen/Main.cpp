// marvok-assetgen OUTPUT_DIR: writes every embedded resource of the resource table into OUTPUT_DIR.
// The output depends on nothing but this code, so running it again gives the same bytes.
#include "processor/ResourceTable.h"
#include "tools/assetgen/CabinetSynth.h"

#include <juce_core/juce_core.h>

#include <cstdio>

namespace
{
using marvok::resources::Resource;

std::vector<uint8_t> makeImpulseResponse (size_t tableIndex, const Resource& resource)
{
    constexpr int sampleRate = 48000;
    constexpr int headerBytes = 44, bytesPerFrame = 3;
    for (const auto& design : marvok::assets::cabinetDesigns)
        if ((size_t) design.resourceIndex == tableIndex)
            return marvok::assets::encodeWav24 (
                marvok::assets::synthesiseCabinet (design, (resource.bytes - headerBytes) / bytesPerFrame, sampleRate),
                sampleRate);
    return {};
}

std::vector<uint8_t> makeResource (size_t tableIndex, const Resource& resource)
{
    if (resource.kind == marvok::resources::Kind::impulseResponse)
        return makeImpulseResponse (tableIndex, resource);
    return {};
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: marvok-assetgen OUTPUT_DIR\n");
        return 2;
    }
    const juce::File outputDir (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    if (! outputDir.createDirectory())
    {
        std::fprintf (stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    int failures = 0;
    for (size_t i = 0; i < marvok::resources::all.size(); ++i)
    {
        const auto& resource = marvok::resources::all[i];
        const auto bytes = makeResource (i, resource);
        if (bytes.empty())
        {
            std::printf ("skipped %s (no generator)\n", resource.fileName);
            continue;
        }
        const auto file = outputDir.getChildFile (resource.fileName);
        if ((int) bytes.size() != resource.bytes || ! file.replaceWithData (bytes.data(), bytes.size()))
        {
            std::fprintf (stderr, "%s: %zu bytes made, %d wanted, or not writable\n",
                          resource.fileName, bytes.size(), resource.bytes);
            ++failures;
            continue;
        }
        std::printf ("wrote %s (%zu bytes)\n", resource.fileName, bytes.size());
    }
    return failures == 0 ? 0 : 1;
}
