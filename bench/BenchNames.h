#pragma once

#include <array>
#include <string>

// The benchmarks' names, built in one place so that the summary finds what was registered.
namespace marvok::bench
{
inline constexpr std::array<int, 2> blockSizes { 64, 512 };
inline constexpr int summaryBlockSize = 512;
inline constexpr int numFactors = 3; // oversampling choices 2x, 4x, 8x

// The two settings the chain is timed with. The chain's saturating stages number four, plus
// one more in the overdrive pedal when the setting switches it on.
struct ChainSetting
{
    const char* name; // part of the benchmark name
    const char* programName; // the factory program whose values are applied; null for the defaults
    int tanhCallsPerSample; // saturating curves per oversampled sample and channel
};

inline constexpr std::array<ChainSetting, 2> chainSettings { {
    { "default", nullptr, 5 },
    { "modern_metal", "Modern Metal", 4 },
} };

inline std::string factorName (int factorIndex) { return std::to_string (2 << factorIndex) + "x"; }
inline std::string blockName (int blockSize) { return "block:" + std::to_string (blockSize); }

inline std::string oversamplingName (int factorIndex, int blockSize)
{
    return "oversampling_up_down/" + factorName (factorIndex) + "/" + blockName (blockSize);
}

inline std::string convolutionName (int blockSize) { return "convolution_4096/" + blockName (blockSize); }
inline std::string limiterName (int blockSize) { return "limiter/" + blockName (blockSize); }

// How the timed tanhf calls depend on each other. Independent: only the calls of one sample and
// channel form a chain, so the processor overlaps samples and channels (throughput). In series:
// every call waits for the one before it, across samples and channels too (latency). The chain's
// filters between and after its curves put it between the two.
enum class CurveOrder
{
    independent,
    inSeries
};

inline std::string tanhName (int factorIndex, int callsPerSample, int blockSize,
                             CurveOrder order = CurveOrder::independent)
{
    return "tanhf_x" + std::to_string (callsPerSample) + (order == CurveOrder::inSeries ? "_in_series/" : "/")
           + factorName (factorIndex) + "/" + blockName (blockSize);
}

inline std::string chainName (const ChainSetting& setting, int factorIndex, int blockSize)
{
    return std::string ("chain/") + setting.name + "/" + factorName (factorIndex) + "/" + blockName (blockSize);
}

// The chain's stages alone, with the chain's own (stage-major) preamp or with the sample-major
// reference preamp the tests hold it to.
enum class Preamp
{
    stageMajor,
    reference
};

inline std::string stagesName (const ChainSetting& setting, int factorIndex, int blockSize, Preamp preamp)
{
    return std::string (preamp == Preamp::reference ? "stages_reference_preamp/" : "stages/") + setting.name + "/"
           + factorName (factorIndex) + "/" + blockName (blockSize);
}

// tanh over an array of values, by the platform's tanhf or by one of the chain's forms.
inline constexpr const char* platformTanh = "libm";

inline std::string tanhFormName (const std::string& form) { return "tanh_per_value/" + form; }
} // namespace marvok::bench
