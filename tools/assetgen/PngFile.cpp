/*
 * Encodes JUCE images as PNG in memory and can lengthen the result to an exact byte count without
 * touching the picture. The padding is a text chunk of repeated filler, built with its own length
 * and CRC and placed in front of the closing chunk. Callers encode first and then pad the same
 * vector.
 */
#include "tools/assetgen/PngFile.h"

#include <array>
#include <cstring>

namespace marvok::assets
{
namespace
{
constexpr size_t chunkOverhead = 12; // length, type, CRC
constexpr char keyword[] = "Comment";
constexpr char filler[] = "Marvok 904R artwork, drawn by marvok-assetgen. ";

uint32_t crc32 (const uint8_t* data, size_t size)
{
    // Built once, on the first call, and shared by later ones. Each entry is the checksum of one
    // byte value, so the loop below handles a whole byte per step.
    static const auto table = []
    {
        std::array<uint32_t, 256> t {};
        for (uint32_t n = 0; n < 256; ++n)
        {
            auto c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

void appendBigEndian (std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back ((uint8_t) (value >> shift));
}

// The body starts with the chunk type because a PNG checksum covers type and data but not the
// length field.
std::vector<uint8_t> textChunk (size_t textBytes)
{
    std::vector<uint8_t> body { 't', 'E', 'X', 't' };
    body.insert (body.end(), keyword, keyword + sizeof (keyword)); // with its NUL separator
    // The modulus leaves out the filler's terminating NUL, which must not occur within the text of
    // a tEXt chunk.
    for (size_t i = 0; i < textBytes; ++i)
        body.push_back ((uint8_t) filler[i % (sizeof (filler) - 1)]);

    std::vector<uint8_t> chunk;
    chunk.reserve (body.size() + 8);
    // The length field does not count the 4 type bytes. For 10 bytes of text the body is 4 + 8 +
    // 10 = 22, the field says 18 and the whole chunk takes 30.
    appendBigEndian (chunk, (uint32_t) (body.size() - 4));
    chunk.insert (chunk.end(), body.begin(), body.end());
    appendBigEndian (chunk, crc32 (body.data(), body.size()));
    return chunk;
}
} // namespace

std::vector<uint8_t> encodePng (const juce::Image& image)
{
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat().writeImageToStream (image, stream);
    const auto* data = static_cast<const uint8_t*> (stream.getData());
    return { data, data + stream.getDataSize() };
}

bool padPng (std::vector<uint8_t>& png, size_t targetBytes)
{
    // 12 bytes of framing and 8 for the keyword with its NUL make 20, the smallest amount that can
    // be added.
    constexpr size_t emptyChunk = chunkOverhead + sizeof (keyword);
    // The closing chunk has no data, so its type sits 8 bytes before the end. Testing the size
    // first keeps that index inside the vector.
    if (png.size() < chunkOverhead || std::memcmp (&png[png.size() - 8], "IEND", 4) != 0
        || png.size() + emptyChunk > targetBytes)
        return false;

    // A 900 byte PNG with a target of 1000 gets 80 bytes of text, and the 100 byte chunk closes
    // the gap exactly.
    const auto chunk = textChunk (targetBytes - png.size() - emptyChunk);
    png.insert (png.end() - (std::ptrdiff_t) chunkOverhead, chunk.begin(), chunk.end());
    return true;
}
} // namespace marvok::assets
