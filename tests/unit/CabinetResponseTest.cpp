// Measures the embedded cabinet impulse responses and holds them to the numbers they were designed to.
#include "processor/ResourceTable.h"
#include "tools/assetgen/CabinetDesigns.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

using namespace marvok::assets;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double toleranceDb = 1.5;
constexpr double pi = 3.14159265358979323846;

std::vector<double> embeddedSamples (const CabinetDesign& design)
{
    int size = 0;
    const auto* data = reinterpret_cast<const unsigned char*> (
        BinaryData::getNamedResource (marvok::resources::all[(size_t) design.resourceIndex].name, size));
    std::vector<double> samples;
    for (int pos = 44; data != nullptr && pos + 3 <= size; pos += 3)
    {
        auto v = (int32_t) ((uint32_t) data[pos] | (uint32_t) data[pos + 1] << 8 | (uint32_t) data[pos + 2] << 16);
        if ((v & 0x800000) != 0)
            v -= 0x1000000; // sign-extend the 24-bit value
        samples.push_back (v / 8388608.0);
    }
    return samples;
}

double magnitudeAt (const std::vector<double>& h, double hz)
{
    std::complex<double> sum;
    const auto step = std::polar (1.0, -2.0 * pi * hz / sampleRate);
    std::complex<double> w = 1.0;
    for (auto v : h)
    {
        sum += v * w;
        w *= step;
    }
    return std::abs (sum);
}

struct Measured
{
    double peakMagnitude;
    double peakHz;
    double dbAt (const std::vector<double>& h, double hz) const
    {
        return 20.0 * std::log10 (magnitudeAt (h, hz) / peakMagnitude);
    }
};

struct Cabinet
{
    const CabinetDesign& design;
    const char* name;
    std::vector<double> h;
    Measured m;
};

// The peak over a fine log-spaced grid (about 0.3% apart) from 20 Hz to 20 kHz.
Measured measure (const std::vector<double>& h)
{
    Measured m { 0.0, 0.0 };
    for (int i = 0; i <= 2400; ++i)
    {
        const auto hz = 20.0 * std::pow (1000.0, i / 2400.0);
        const auto mag = magnitudeAt (h, hz);
        if (mag > m.peakMagnitude)
            m = { mag, hz };
    }
    return m;
}

// Every built-in cabinet, in the design table's order, as embedded and measured.
std::vector<Cabinet> embeddedCabinets()
{
    std::vector<Cabinet> cabinets;
    for (const auto& design : cabinetDesigns)
    {
        auto h = embeddedSamples (design);
        const auto m = measure (h);
        cabinets.push_back ({ design, marvok::resources::all[(size_t) design.resourceIndex].name, std::move (h), m });
    }
    return cabinets;
}
} // namespace

TEST (CabinetResponse, LevelsAtTheDesignFrequenciesMatchTheDesign)
{
    for (const auto& [design, name, h, m] : embeddedCabinets())
    {
        SCOPED_TRACE (name);
        ASSERT_EQ (h.size(), 4096u);
        for (size_t i = 0; i < designFrequenciesHz.size(); ++i)
            EXPECT_NEAR (m.dbAt (h, designFrequenciesHz[i]), design.levelsDb[i], toleranceDb)
                << "at " << designFrequenciesHz[i] << " Hz";
    }
}

// Every cabinet cuts the deep lows and the top octave hard, rings only briefly, and is normalised
// close to full scale without clipping.
TEST (CabinetResponse, ResponsesAreBandLimitedShortAndNormalisedWithoutClipping)
{
    for (const auto& [design, name, h, m] : embeddedCabinets())
    {
        SCOPED_TRACE (name);
        ASSERT_EQ (h.size(), 4096u);
        EXPECT_LT (m.dbAt (h, 30.0), -20.0);
        EXPECT_LT (m.dbAt (h, 18000.0), -20.0);

        double peak = 0.0, total = 0.0, tail = 0.0;
        for (size_t i = 0; i < h.size(); ++i)
        {
            peak = std::max (peak, std::abs (h[i]));
            total += h[i] * h[i];
            tail += i >= h.size() - 1024 ? h[i] * h[i] : 0.0;
        }
        EXPECT_LT (peak, 8388607.0 / 8388608.0) << "a sample sits at full scale";
        EXPECT_GT (20.0 * std::log10 (peak), -3.0) << "not normalised";
        EXPECT_LT (10.0 * std::log10 (tail / total), -60.0) << "the last 21 ms still carry energy";
    }
}

// Where each response peaks, and how the four compare at the ends of the band, says what each
// is named for.
TEST (CabinetResponse, EachResponseHasTheCharacterOfItsName)
{
    const struct
    {
        int resourceIndex;
        double lowHz, highHz;
    } peaks[] {
        { 12, 100.0, 500.0 }, // Vintage Dark: warm low-mids
        { 13, 500.0, 2000.0 }, // Modern Mid: mid focus
        { 14, 2000.0, 5000.0 }, // Bright Edge: upper-mid bite
        { 15, 2000.0, 8000.0 }, // Twin Sparkle: open, airy highs
    };
    std::vector<double> at80, at10k;
    const auto cabinets = embeddedCabinets();
    for (size_t i = 0; i < cabinets.size(); ++i)
    {
        const auto& [design, name, h, m] = cabinets[i];
        SCOPED_TRACE (name);
        ASSERT_EQ (design.resourceIndex, peaks[i].resourceIndex);
        EXPECT_GE (m.peakHz, peaks[i].lowHz);
        EXPECT_LE (m.peakHz, peaks[i].highHz);
        at80.push_back (m.dbAt (h, 80.0));
        at10k.push_back (m.dbAt (h, 10000.0));
    }
    // Vintage Dark rolls off earliest; Twin Sparkle keeps the most air and the lightest lows.
    EXPECT_EQ (std::min_element (at10k.begin(), at10k.end()) - at10k.begin(), 0);
    EXPECT_EQ (std::max_element (at10k.begin(), at10k.end()) - at10k.begin(), 3);
    EXPECT_EQ (std::min_element (at80.begin(), at80.end()) - at80.begin(), 3);
}
