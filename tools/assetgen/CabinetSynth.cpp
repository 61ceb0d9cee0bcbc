/*
 * Turns a cabinet design into an impulse response and packs samples as WAV bytes. The design's
 * points become a smooth level curve, which is sampled at each transform bin, given minimum phase
 * through the cepstrum, then cut, faded and scaled. Encoding is a separate step on the finished
 * samples. No state is shared: each level query rebuilds the points and tangents.
 */
#include "tools/assetgen/CabinetSynth.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <utility>

namespace marvok::assets
{
namespace
{
using Complex = std::complex<double>;
constexpr double pi = 3.14159265358979323846;
constexpr double floorDb = -100.0;

std::vector<CurvePoint> curvePoints (const CabinetDesign& design)
{
    std::vector<CurvePoint> points (design.shape.begin(), design.shape.end());
    for (size_t i = 0; i < designFrequenciesHz.size(); ++i)
        points.push_back ({ designFrequenciesHz[i], design.levelsDb[i] });
    // The tangents divide by the distance between neighbours, so the points must be in order and
    // no frequency may occur twice across the two lists.
    std::sort (points.begin(), points.end(), [] (auto a, auto b) { return a.hz < b.hz; });
    return points;
}

// Fritsch-Carlson tangents: the interpolant never overshoots its points, so the curve's peak
// stays the 0 dB point of the design.
std::vector<double> monotoneTangents (const std::vector<double>& x, const std::vector<double>& y)
{
    const auto n = x.size();
    std::vector<double> slope (n - 1), tangent (n);
    for (size_t i = 0; i + 1 < n; ++i)
        slope[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]);
    tangent.front() = slope.front();
    tangent.back() = slope.back();
    // Where the slope changes sign or is flat the tangent is zero, which also avoids dividing by
    // zero. Vintage Dark rises to 200 Hz and falls after it, so the curve levels out there at 0
    // dB. Otherwise the harmonic mean favours the gentler slope: 2 and 6 give 3.
    for (size_t i = 1; i + 1 < n; ++i)
        tangent[i] = slope[i - 1] * slope[i] <= 0.0 ? 0.0 : 2.0 / (1.0 / slope[i - 1] + 1.0 / slope[i]);
    return tangent;
}

// In-place radix-2 FFT; `inverse` also scales by 1/N.
void fft (std::vector<Complex>& data, bool inverse)
{
    const auto n = data.size();
    // Reorders the data by reversed index bits, so the length must be a power of two. With 8
    // values, index 1 (001) swaps with 4 (100); the i < j test stops a pair from being swapped
    // back.
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        auto bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j |= bit;
        if (i < j)
            std::swap (data[i], data[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1)
    {
        const auto angle = (inverse ? 2.0 : -2.0) * pi / (double) len;
        for (size_t start = 0; start < n; start += len)
            for (size_t k = 0; k < len / 2; ++k)
            {
                const auto w = std::polar (1.0, angle * (double) k);
                const auto a = data[start + k];
                const auto b = data[start + k + len / 2] * w;
                data[start + k] = a + b;
                data[start + k + len / 2] = a - b;
            }
    }
    if (inverse)
        for (auto& v : data)
            v /= (double) n;
}

// Homomorphic minimum phase: fold the real cepstrum of the log magnitude onto positive quefrencies.
std::vector<double> minimumPhaseResponse (const std::vector<double>& logMagnitude)
{
    const auto n = logMagnitude.size();
    std::vector<Complex> cepstrum (logMagnitude.begin(), logMagnitude.end());
    fft (cepstrum, true);
    // Entries 0 and n / 2 are their own mirror images and keep their weight. Doubling the first
    // half replaces the cleared second half, so the real part of the spectrum is still the log
    // magnitude and the imaginary part becomes the phase.
    for (size_t i = 1; i < n / 2; ++i)
        cepstrum[i] *= 2.0;
    for (size_t i = n / 2 + 1; i < n; ++i)
        cepstrum[i] = 0.0;
    fft (cepstrum, false);
    for (auto& v : cepstrum)
        v = std::exp (v);
    fft (cepstrum, true);
    std::vector<double> response (n);
    std::transform (cepstrum.begin(), cepstrum.end(), response.begin(), [] (Complex v) { return v.real(); });
    return response;
}
} // namespace

double designLevelDb (const CabinetDesign& design, double hz)
{
    const auto points = curvePoints (design);
    std::vector<double> x, y;
    for (const auto& p : points)
    {
        x.push_back (std::log2 (p.hz));
        y.push_back (p.db);
    }
    const auto tangent = monotoneTangents (x, y);
    // Zero hertz is treated as 1 Hz to keep the logarithm finite. Vintage Dark falls about 17.6 dB
    // per octave below 30 Hz, giving about -47.6 dB at 15 Hz and the floor at 0 Hz.
    const auto at = std::log2 (std::max (hz, 1.0));
    if (at <= x.front())
        return std::max (floorDb, y.front() + tangent.front() * (at - x.front()));
    if (at >= x.back())
        return std::max (floorDb, y.back() + tangent.back() * (at - x.back()));

    // The early returns above guarantee a point on both sides, so i + 1 is a valid index.
    const auto i = (size_t) (std::upper_bound (x.begin(), x.end(), at) - x.begin()) - 1;
    const auto h = x[i + 1] - x[i];
    const auto t = (at - x[i]) / h;
    const auto t2 = t * t, t3 = t2 * t;
    // Cubic Hermite form: tangents are in dB per octave, so h converts them to the 0 to 1 range of
    // t.
    return (2 * t3 - 3 * t2 + 1) * y[i] + (t3 - 2 * t2 + t) * h * tangent[i] + (-2 * t3 + 3 * t2) * y[i + 1]
           + (t3 - t2) * h * tangent[i + 1];
}

std::vector<double> synthesiseCabinet (const CabinetDesign& design, int frames, double sampleRate)
{
    // A transform far longer than the response keeps the cepstrum's time aliasing negligible.
    constexpr size_t transformSize = 1 << 16;
    std::vector<double> logMagnitude (transformSize);
    for (size_t k = 0; k <= transformSize / 2; ++k)
    {
        const auto hz = (double) k * sampleRate / (double) transformSize;
        // Converts dB to a natural logarithm, as the later std::exp expects: -20 dB becomes about
        // -2.303.
        const auto value = designLevelDb (design, hz) * std::log (10.0) / 20.0;
        logMagnitude[k] = value;
        // A real response needs a symmetric spectrum; the modulo maps bin 0 onto itself instead of
        // one past the end.
        logMagnitude[(transformSize - k) % transformSize] = value;
    }
    auto response = minimumPhaseResponse (logMagnitude);
    // Minimum phase gathers the energy at the start, so the cut removes the weak tail.
    response.resize ((size_t) frames);

    const auto fadeLength = frames / 4;
    for (int i = 0; i < fadeLength; ++i)
        response[(size_t) (frames - fadeLength + i)] *= 0.5 * (1.0 + std::cos (pi * (i + 0.5) / fadeLength));

    // Measured after the fade, so the gain fits the samples actually returned.
    double peak = 0.0;
    for (auto v : response)
        peak = std::max (peak, std::abs (v));
    const auto gain = std::pow (10.0, -1.0 / 20.0) / peak;
    for (auto& v : response)
        v *= gain;
    return response;
}

std::vector<uint8_t> encodeWav24 (const std::vector<double>& samples, int sampleRate)
{
    constexpr int bytesPerFrame = 3;
    const auto dataBytes = (uint32_t) (samples.size() * bytesPerFrame);
    std::vector<uint8_t> out;
    out.reserve (44 + dataBytes);
    const auto text = [&out] (const char* four)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back ((uint8_t) four[i]);
    };
    const auto le = [&out] (uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            out.push_back ((uint8_t) (value >> (8 * i)));
    };
    text ("RIFF");
    // Counts what follows this field: 36 more header bytes plus the data.
    le (36 + dataBytes, 4);
    text ("WAVE");
    text ("fmt ");
    le (16, 4);
    le (1, 2); // integer PCM
    le (1, 2); // mono
    le ((uint32_t) sampleRate, 4);
    le ((uint32_t) (sampleRate * bytesPerFrame), 4);
    le (bytesPerFrame, 2);
    le (24, 2);
    text ("data");
    le (dataBytes, 4);
    for (auto v : samples)
    {
        // Scaling by 2^23 - 1 keeps +1.0 within 24 bits; clamping stops louder samples from
        // wrapping.
        const auto scaled = std::lround (std::clamp (v, -1.0, 1.0) * 8388607.0);
        // The low three bytes of the two's complement value are the 24-bit sample: -1 becomes FF
        // FF FF.
        le ((uint32_t) scaled, 3);
    }
    return out;
}
} // namespace marvok::assets
