#include "dsp/Tanh.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

// Every one of the 2^32 float bit patterns through each tanh form, compared bit for bit with
// Debian 12's glibc tanhf (fdlibm's), NaNs included. Threads take slices of the bit patterns from
// a shared counter. Where the C library is glibc, the forms are compared with its tanhf value by
// value, and its results must give the digest recorded from Debian 12's; elsewhere (Windows)
// each form's results must give that digest.
namespace
{
constexpr std::uint64_t sliceLength = 1u << 16;
constexpr std::uint64_t sliceCount = (std::uint64_t (1) << 32) / sliceLength;

#if defined(__GLIBC__)
constexpr bool compareWithPlatform = true;
#else
constexpr bool compareWithPlatform = false;
#endif

// Digests of Debian 12's tanhf over every float, by the digest below: in the default mode and with
// denormals flushed (flush-to-zero and denormals-are-zero).
constexpr std::uint64_t recordedDefaultDigest = 0x7dba67bc6808914d;
constexpr std::uint64_t recordedFlushedDigest = 0x1c9d08da4177f472;

// An order-free digest of (bit pattern, result bits) pairs: the sum of one splitmix64 step each.
std::uint64_t digestOf (std::uint32_t pattern, float result)
{
    std::uint32_t bits;
    std::memcpy (&bits, &result, sizeof bits);
    std::uint64_t z = ((std::uint64_t) pattern << 32 | bits) + 0x9e3779b97f4a7c15u;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

std::uint64_t sliceDigest (std::uint32_t first, const std::vector<float>& results)
{
    std::uint64_t sum = 0;
    for (std::uint32_t i = 0; i < sliceLength; ++i)
        sum += digestOf (first + i, results[i]);
    return sum;
}

struct FormResult
{
    std::atomic<std::uint64_t> mismatches { 0 };
    std::atomic<std::uint32_t> firstMismatch { 0 };
    std::atomic<std::uint64_t> digest { 0 };
};

void checkSlice (std::uint64_t slice, std::vector<float>& in, std::vector<float>& expected, std::vector<float>& got,
                 std::vector<FormResult>& results, std::atomic<std::uint64_t>& platformDigest)
{
    const auto first = (std::uint32_t) (slice * sliceLength);
    for (std::uint32_t i = 0; i < sliceLength; ++i)
    {
        const std::uint32_t pattern = first + i;
        std::memcpy (&in[i], &pattern, sizeof pattern);
        if (compareWithPlatform)
            expected[i] = tanhf (in[i]);
    }
    if (compareWithPlatform)
        platformDigest += sliceDigest (first, expected);

    const auto forms = marvok::dsp::availableTanhForms();
    for (auto* form = forms.begin; form != forms.end; ++form)
    {
        form->apply (in.data(), got.data(), sliceLength);
        auto& result = results[(size_t) (form - forms.begin)];
        result.digest += sliceDigest (first, got);
        for (std::uint32_t i = 0; compareWithPlatform && i < sliceLength; ++i)
        {
            if (std::memcmp (&got[i], &expected[i], sizeof (float)) == 0)
                continue;
            if (result.mismatches++ == 0)
                result.firstMismatch = first + i;
        }
    }
}

// Runs every slice on all hardware threads, each in the floating-point mode a ModeGuard sets.
template <typename ModeGuard>
void checkEveryFloat (std::uint64_t recordedDigest)
{
    const auto forms = marvok::dsp::availableTanhForms();
    std::vector<FormResult> results ((size_t) (forms.end - forms.begin));
    std::atomic<std::uint64_t> nextSlice { 0 }, platformDigest { 0 };

    auto worker = [&]
    {
        const ModeGuard mode;
        juce::ignoreUnused (mode);
        std::vector<float> in (sliceLength), expected (sliceLength), got (sliceLength);
        for (auto slice = nextSlice++; slice < sliceCount; slice = nextSlice++)
            checkSlice (slice, in, expected, got, results, platformDigest);
    };

    std::vector<std::thread> threads (std::max (1u, std::thread::hardware_concurrency()));
    for (auto& t : threads)
        t = std::thread (worker);
    for (auto& t : threads)
        t.join();

    for (size_t f = 0; f < results.size(); ++f)
    {
        const std::uint32_t pattern = results[f].firstMismatch;
        float x;
        std::memcpy (&x, &pattern, sizeof x);
        EXPECT_EQ (results[f].mismatches.load(), 0u)
            << forms.begin[f].name << " form; first at bits 0x" << std::hex << pattern << " (" << x << ")";
        EXPECT_EQ (results[f].digest.load(), recordedDigest) << forms.begin[f].name << " form";
    }
    if (compareWithPlatform)
    {
        EXPECT_EQ (platformDigest.load(), recordedDigest) << "this C library's tanhf is not the one matched";
    }
}

struct DefaultMode
{
};

TEST (TanhExhaustive, EveryFormMatchesDebiansTanhfOnEveryFloat)
{
    checkEveryFloat<DefaultMode> (recordedDefaultDigest);
}

// The chain runs with denormals flushed; the forms must agree with the platform there as well.
TEST (TanhExhaustive, EveryFormMatchesDebiansTanhfWithDenormalsFlushed)
{
    checkEveryFloat<juce::ScopedNoDenormals> (recordedFlushedDigest);
}

TEST (TanhExhaustive, TheWidestFormIsChosen)
{
    const auto forms = marvok::dsp::availableTanhForms();
    EXPECT_STREQ (forms.begin[0].name, "scalar");
    const bool avx512 = __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("avx512f");
    EXPECT_EQ (std::string (forms.end[-1].name), avx512 ? "avx512" : __builtin_cpu_supports ("avx2") ? "avx2" : "sse2");

    // The forms this processor lacks are not run by the tests above; say so rather than pass quietly.
    for (const char* missing : { "avx2", "avx512" })
        if (std::none_of (forms.begin, forms.end,
                          [missing] (const auto& form) { return std::string (form.name) == missing; }))
            std::cout << "[   NOTE   ] the " << missing
                      << " form is not tested: this processor (or its system) lacks it\n";
}
} // namespace
