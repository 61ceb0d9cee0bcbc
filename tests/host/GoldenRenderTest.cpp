#include "BundleFixture.h"
#include "GoldenRenders.h"

#include "host/Render.h"
#include "host/Riff.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace marvok;

namespace
{
// Set to print every configuration's fresh values, as rows of the expected table, for review.
// Each configuration is then rendered twice and must give the same bits both times.
bool printingFreshValues() { return std::getenv ("MARVOK_PRINT_GOLDENS") != nullptr; }

// The riff on channel 0; channel 1, when there is one, a later and quieter copy, so that a
// channel mix-up changes the result.
juce::AudioBuffer<float> makeInput (double rate, int channels)
{
    const auto riff = host::synthesiseRiff (rate, golden::renderSeconds);
    juce::AudioBuffer<float> input (channels, riff.getNumSamples());
    input.clear();
    input.copyFrom (0, 0, riff, 0, 0, riff.getNumSamples());
    constexpr int offset = 37;
    if (channels > 1)
        input.addFrom (1, offset, riff, 0, 0, riff.getNumSamples() - offset, 0.8f);
    return input;
}

std::uint64_t fnv1a (std::uint64_t hash, std::uint32_t word)
{
    for (int byte = 0; byte < 4; ++byte)
    {
        hash ^= (word >> (8 * byte)) & 0xffu;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::uint64_t hashOf (const juce::AudioBuffer<float>& b)
{
    auto hash = fnv1a (0xcbf29ce484222325ull, (std::uint32_t) b.getNumChannels());
    hash = fnv1a (hash, (std::uint32_t) b.getNumSamples());
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
        {
            const float x = b.getSample (ch, i);
            std::uint32_t bits;
            std::memcpy (&bits, &x, sizeof bits);
            hash = fnv1a (hash, bits);
        }
    return hash;
}

std::array<float, golden::windowLength> windowOf (const juce::AudioBuffer<float>& b)
{
    std::array<float, golden::windowLength> window {};
    for (int i = 0; i < golden::windowLength; ++i)
        window[(size_t) i] = b.getSample (0, golden::windowStart + i);
    return window;
}

juce::AudioBuffer<float> render (const golden::Configuration& c)
{
    juce::String error;
    auto plugin = host::loadHostedPlugin (juce::File (MARVOK_VST3_BUNDLE_PATH), c.rate, c.block, error);
    if (plugin == nullptr)
        throw std::runtime_error (error.toStdString());
    if (c.program >= 0 && !host::selectProgram (*plugin, c.program, error))
        throw std::runtime_error (error.toStdString());
    for (auto* setting : c.settings)
        if (!host::applySetting (*plugin, setting, error))
            throw std::runtime_error (error.toStdString());

    size_t next = 0;
    const auto automate = [&] (int firstSample)
    {
        for (; next < c.automation.size() && c.automation[next].sample <= firstSample; ++next)
            if (!host::applySetting (*plugin, c.automation[next].setting, error))
                throw std::runtime_error (error.toStdString());
    };
    return host::renderThrough (*plugin, makeInput (c.rate, c.channels), c.rate, c.block, true, automate).output;
}

const golden::Expected* findExpected (const char* name)
{
    for (const auto& e : golden::expected)
        if (std::strcmp (e.name, name) == 0)
            return &e;
    return nullptr;
}

void printRow (const char* name, std::uint64_t hash, const std::array<float, golden::windowLength>& window)
{
    std::printf ("    { \"%s\", 0x%016llxull,\n      { ", name, (unsigned long long) hash);
    for (size_t i = 0; i < window.size(); ++i)
        std::printf ("%.9gf%s", (double) window[i], i + 1 < window.size() ? ", " : " } },\n");
}

// Where the fresh window first leaves the stored one: a difference that starts before the
// window shows in it, one that starts later leaves it whole.
[[maybe_unused]] ::testing::AssertionResult sameWindow (const golden::Expected& e,
                                                        const std::array<float, golden::windowLength>& fresh)
{
    for (size_t i = 0; i < fresh.size(); ++i)
        if (std::memcmp (&fresh[i], &e.window[i], sizeof (float)) != 0)
            return ::testing::AssertionFailure()
                   << "sample " << golden::windowStart + (int) i << " of channel 0 is " << fresh[i] << ", golden "
                   << e.window[i] << " (difference " << fresh[i] - e.window[i] << ")";
    return ::testing::AssertionSuccess() << "window matches";
}
} // namespace

class GoldenRenderTest : public BundleTest, public ::testing::WithParamInterface<golden::Configuration>
{
};

TEST_P (GoldenRenderTest, OutputBitsAreTheGoldenOnes)
{
    const auto& c = GetParam();
    const auto output = render (c);
    const auto hash = hashOf (output);
    const auto window = windowOf (output);

    if (printingFreshValues())
    {
        const auto again = render (c);
        ASSERT_EQ (hashOf (again), hash) << "two renders of \"" << c.name << "\" differ: not deterministic";
        printRow (c.name, hash, window);
        return;
    }

    const auto* e = findExpected (c.name);
    ASSERT_NE (e, nullptr) << "no golden values for \"" << c.name << "\"";
#if JUCE_WINDOWS
    // The golden values are Linux renders. The maths functions of MinGW's C library (expf, powf,
    // sin and cos for coefficients, in our code and JUCE's) and the FFTW built for Windows may
    // round differently in the last place, so here the window must agree within that and the
    // render be repeatable; the whole renders are held to the Linux ones by the cross-platform tests.
    for (size_t i = 0; i < window.size(); ++i)
        EXPECT_NEAR (window[i], e->window[i], 1.0e-6f) << "sample " << golden::windowStart + (int) i;
    EXPECT_EQ (hashOf (render (c)), hash) << "two renders of \"" << c.name << "\" differ: not deterministic";
#else
    EXPECT_TRUE (sameWindow (*e, window));
    EXPECT_EQ (hash, e->hash) << "output of \"" << c.name << "\" differs from the golden render; "
                              << (sameWindow (*e, window) ? "the difference starts after the window"
                                                          : "it starts at or before the window");
#endif
}

INSTANTIATE_TEST_SUITE_P (Configurations, GoldenRenderTest, ::testing::ValuesIn (golden::configurations),
                          [] (const auto& row)
                          {
                              auto name = juce::String (row.param.name)
                                              .retainCharacters (
                                                  "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ");
                              return name.replaceCharacter (' ', '_').toStdString();
                          });
