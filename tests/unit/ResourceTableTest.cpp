/*
 * Compares the embedded images and impulse responses with the resource table that describes them.
 * embedded() pairs each table entry with the bytes the name lookup returns, and the tests then
 * check sizes, PNG and WAV header fields and chunk checksums directly on those bytes. Decoding
 * through the framework confirms that headers and contents agree. The last tests probe single
 * pixels of the sprite strips to prove that the frames are in the expected order.
 */
#include "processor/ResourceTable.h"

#include <BinaryData.h>
#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

#include <zlib.h>

#include <cstring>
#include <string>

using namespace marvok::resources;

namespace
{
constexpr unsigned char pngSignature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };

// PNG stores numbers with the high byte first. The casts come before the shifts because a byte of
// 0x80 or more, promoted to int, would not fit after a shift by 24.
uint32_t bigEndian32 (const unsigned char* p)
{
    return (uint32_t) p[0] << 24 | (uint32_t) p[1] << 16 | (uint32_t) p[2] << 8 | p[3];
}

// WAV fields have the low byte first and are 2 or 4 bytes wide, so the loop starts at the last
// byte. For 80 BB 00 00 (hex), v goes 0, 0, 187, then 187 * 256 + 128 = 48000.
uint32_t littleEndian (const unsigned char* p, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

struct Chunk
{
    std::string type;
    // Counts the chunk's data alone; length field, type and CRC add 12 bytes in the file.
    uint32_t length;
    bool crcMatches;
};

// Walks the chunk list after the signature; stops at the end of the data or at a chunk that overruns it.
std::vector<Chunk> pngChunks (const unsigned char* data, int size)
{
    std::vector<Chunk> chunks;
    // Starts after the 8 signature bytes and goes on while an empty chunk of 12 bytes would still
    // fit.
    for (size_t pos = 8; pos + 12 <= (size_t) size;)
    {
        const auto length = bigEndian32 (data + pos);
        // The CRC lies behind the data, so the length has to be checked before it is used to find
        // the CRC.
        if (pos + 12 + length > (size_t) size)
            break;
        const auto crc = bigEndian32 (data + pos + 8 + length);
        // The CRC covers type and data but not the length field, hence the start at pos + 4 and
        // the 4 extra bytes.
        const auto computed = (uint32_t) crc32 (0, data + pos + 4, (uInt) (length + 4));
        chunks.push_back ({ std::string ((const char*) data + pos + 4, 4), length, crc == computed });
        // A header chunk with 13 data bytes takes 25, which moves pos from 8 to 33.
        pos += 12 + length;
    }
    return chunks;
}

// A view that owns nothing: entry refers to the element in the table itself, and data points into
// the embedded bytes.
struct Embedded
{
    const Resource& entry;
    const unsigned char* data;
    int size;
};

// The table's images (or its impulse responses) as the lookup gives them.
std::vector<Embedded> embedded (bool images)
{
    std::vector<Embedded> found;
    for (const auto& r : all)
    {
        // Skips the kind not asked for. With images true, an impulse response gives true == true
        // and is skipped, while an image gives false == true and is kept; with images false it is
        // the other way round.
        if ((r.kind == Kind::impulseResponse) == images)
            continue;
        int size = 0;
        const auto* data = reinterpret_cast<const unsigned char*> (BinaryData::getNamedResource (r.name, size));
        found.push_back ({ r, data, size });
    }
    return found;
}

// The pixel at (x, y) of frame `frame` of a strip whose frames are `frameHeight` pixels tall.
juce::Colour framePixel (const juce::Image& strip, int frame, int frameHeight, int x, int y)
{
    // Frames are stacked downwards: row 20 of frame 1 in a strip of 100 pixel frames is row 120 of
    // the image.
    return strip.getPixelAt (x, frame * frameHeight + y);
}

// A name that is not found gives a size of 0 and so an invalid image, which is why callers assert
// isValid() before they read pixels.
juce::Image decode (const char* name)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (name, size);
    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}
} // namespace

TEST (ResourceTable, EveryEntryIsFoundWithItsByteCountAndSignature)
{
    for (const auto images : { true, false })
        for (const auto& [r, data, size] : embedded (images))
        {
            SCOPED_TRACE (r.name);
            // An assertion, because the comparisons below read through the pointer.
            ASSERT_NE (data, nullptr);
            EXPECT_EQ (size, r.bytes);
            if (images)
                EXPECT_EQ (std::memcmp (data, pngSignature, sizeof (pngSignature)), 0);
            else
                EXPECT_TRUE (std::memcmp (data, "RIFF", 4) == 0 && std::memcmp (data + 8, "WAVE", 4) == 0);
        }
}

TEST (ResourceTable, ImagesHaveTheirHeaderFieldsAndDecodeToTheirSize)
{
    for (const auto& [r, data, size] : embedded (true))
    {
        SCOPED_TRACE (r.name);
        ASSERT_NE (data, nullptr);

        // The fixed offsets below hold only if the first chunk is a 13 byte IHDR, so these two
        // checks stop the test when they fail.
        ASSERT_EQ (bigEndian32 (data + 8), 13u);
        ASSERT_EQ (std::memcmp (data + 12, "IHDR", 4), 0);
        EXPECT_EQ (bigEndian32 (data + 16), (uint32_t) r.width);
        EXPECT_EQ (bigEndian32 (data + 20), (uint32_t) r.height);
        EXPECT_EQ (data[24], 8) << "bit depth";
        // In PNG, colour type 2 is RGB and 6 is RGB with alpha.
        EXPECT_EQ (data[25], r.kind == Kind::rgbImage ? 2 : 6) << "colour type";
        EXPECT_EQ (data[28], 0) << "interlace";

        const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), r.width);
        EXPECT_EQ (image.getHeight(), r.height);
        EXPECT_EQ (image.hasAlphaChannel(), r.kind == Kind::rgbaImage);
        // Frames must have a whole number of rows, since a frame is found by multiplying its
        // number by the frame height.
        EXPECT_EQ (r.height % r.frames, 0);
    }
}

// The byte counts are reached with a single text chunk just before IEND; every chunk's CRC holds.
TEST (ResourceTable, ImagesArePaddedWithOneValidTextChunkBeforeTheEnd)
{
    for (const auto& [r, data, size] : embedded (true))
    {
        SCOPED_TRACE (r.name);
        const auto chunks = pngChunks (data, size);
        // Header, image data, text and end make four; the bound also keeps the index size() - 2
        // below valid.
        ASSERT_GE (chunks.size(), 4u);

        size_t covered = 8;
        int textChunks = 0;
        for (const auto& c : chunks)
        {
            EXPECT_TRUE (c.crcMatches) << c.type;
            covered += 12 + c.length;
            textChunks += c.type == "tEXt" ? 1 : 0;
        }
        // pngChunks stops quietly at an overrunning chunk or at leftover bytes too few for another
        // one. The sum then falls short of the size, so this is where such damage shows.
        EXPECT_EQ (covered, (size_t) size) << "chunks do not end exactly at the file's end";
        EXPECT_EQ (chunks.front().type, "IHDR");
        EXPECT_EQ (chunks.back().type, "IEND");
        EXPECT_EQ (chunks[chunks.size() - 2].type, "tEXt");
        EXPECT_EQ (textChunks, 1);
    }
}

TEST (ResourceTable, ImpulseResponsesHaveTheCanonicalHeaderAndReadAsMono24BitAt48k)
{
    for (const auto& [r, data, size] : embedded (false))
    {
        SCOPED_TRACE (r.name);
        // 44 header bytes plus 4096 samples of 3 bytes: 44 + 12288 = 12332.
        ASSERT_EQ (size, 12332);

        EXPECT_EQ (std::memcmp (data + 12, "fmt ", 4), 0);
        EXPECT_EQ (std::memcmp (data + 36, "data", 4), 0);
        // Byte offset, width and expected value of the header fields. Several follow from others:
        // 12324 is the file size less 8, 144000 is 48000 frames of 3 bytes per second, and 12288
        // is 4096 * 3.
        const struct
        {
            int offset, bytes;
            uint32_t value;
        } fields[] {
            { 4, 4, 12324 },   { 16, 4, 16 }, { 20, 2, 1 },  { 22, 2, 1 },     { 24, 4, 48000 },
            { 28, 4, 144000 }, { 32, 2, 3 },  { 34, 2, 24 }, { 40, 4, 12288 },
        };
        for (const auto& f : fields)
            EXPECT_EQ (littleEndian (data + f.offset, f.bytes), f.value) << "at offset " << f.offset;

        juce::WavAudioFormat wav;
        // The stream reads the embedded bytes in place, without a copy. The reader owns the
        // stream, and the final true has it deleted if no reader can be made.
        std::unique_ptr<juce::AudioFormatReader> reader (
            wav.createReaderFor (new juce::MemoryInputStream (data, (size_t) size, false), true));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->lengthInSamples, 4096);
        EXPECT_EQ (reader->numChannels, 1u);
        EXPECT_EQ (reader->sampleRate, 48000.0);
        EXPECT_EQ (reader->bitsPerSample, 24u);
    }
}

TEST (ResourceTable, NamesThatAreNotInTheTableMissAndZeroTheCount)
{
    const char* misses[] = {
        nullptr,
        "",
        "Cab2_Modern_Mid_48k_24bit.wav", // the file name, not the resource name
        "CLOGO_PNG", // names are case-sensitive
        "cab2_modern_mid_48k_24bit_wav",
        "Martial_0-10_Gold_large_80x80.png",
    };
    for (const auto* name : misses)
    {
        SCOPED_TRACE (name == nullptr ? "(null)" : name);
        // Starts at a nonzero value so that a lookup which leaves the count untouched is noticed.
        int size = 12345;
        EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr);
        EXPECT_EQ (size, 0);
    }

    int size = 0;
    // The counterpart to the misses: the same letters as CLOGO_PNG in lower case are found.
    EXPECT_NE (BinaryData::getNamedResource ("clogo_png", size), nullptr);
    EXPECT_EQ (size, 266423);
}

// Frame 0 of the knob strip is the minimum: its pointer points down-left, 135 degrees
// anticlockwise from straight up; the last frame points down-right and the middle one up.
TEST (ResourceTable, KnobStripPointerSweepsTheArcFromMinimumToMaximum)
{
    const auto strip = decode (knobStrip);
    ASSERT_TRUE (strip.isValid());
    const auto pointerAt = [&strip] (int frame, float degrees)
    {
        // Angles run clockwise from straight up around the centre (40, 40) of an 80 pixel frame,
        // and y is subtracted because rows grow downwards. At -135 degrees, x is 40 - 14.1, about
        // 26, and y is 40 + 14.1, about 54: down and to the left.
        const auto a = juce::degreesToRadians (degrees);
        const auto x = juce::roundToInt (40.0f + 20.0f * std::sin (a));
        const auto y = juce::roundToInt (40.0f - 20.0f * std::cos (a));
        // The cap is a light, saturated gold; the pointer is near-black with a pale cream core.
        const auto c = framePixel (strip, frame, 80, x, y);
        // True on the pointer: the first test catches its dark body, the second its pale core.
        return c.getBrightness() < 0.5f || c.getSaturation() < 0.3f;
    };
    const struct
    {
        int frame;
        float degrees;
    } pointers[] { { 0, -135.0f }, { 50, 0.0f }, { 100, 135.0f } };
    for (const auto& p : pointers)
    {
        SCOPED_TRACE (p.frame);
        // The pointer must be found at its own angle and be absent at the other four. Comparing
        // floats exactly works because both sides come from the same literals.
        for (float probe : { -135.0f, -90.0f, 0.0f, 90.0f, 135.0f })
            EXPECT_EQ (pointerAt (p.frame, probe), probe == p.degrees) << "probe at " << probe << " degrees";
    }
}

TEST (ResourceTable, SpriteFramesShowTheirStatesInOrder)
{
    const auto power = decode (powerSwitch);
    ASSERT_TRUE (power.isValid());
    // The lever is light grey over a dark plate: up in the top frame (on), down in the bottom one (off).
    EXPECT_GT (framePixel (power, 0, 100, 50, 20).getBrightness(), 0.7f);
    // Both ends of the lever's travel are probed in each frame, so swapped frames or two equal
    // ones fail.
    EXPECT_LT (framePixel (power, 0, 100, 50, 80).getBrightness(), 0.3f);
    EXPECT_LT (framePixel (power, 1, 100, 50, 20).getBrightness(), 0.3f);
    EXPECT_GT (framePixel (power, 1, 100, 50, 80).getBrightness(), 0.7f);

    const auto led = decode (clipLed);
    ASSERT_TRUE (led.isValid());
    const auto dark = framePixel (led, 0, 64, 32, 32), lit = framePixel (led, 1, 64, 32, 32);
    EXPECT_LT (dark.getBrightness(), 0.4f);
    EXPECT_GT (lit.getBrightness(), 0.8f);
    // Rules out a neutral white light, which would pass the brightness check alone.
    EXPECT_GT (lit.getRed(), lit.getBlue());

    const auto button = decode (optionsButton);
    ASSERT_TRUE (button.isValid());
    // A pixel on the top menu bar: brighter while hovered or pressed (bottom frame).
    EXPECT_GT (framePixel (button, 1, 35, 17, 11).getBrightness(),
               framePixel (button, 0, 35, 17, 11).getBrightness() + 0.1f);
}
