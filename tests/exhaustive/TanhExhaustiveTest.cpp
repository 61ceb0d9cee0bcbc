#include "dsp/Tanh.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

// Every one of the 2^32 float bit patterns through each tanh form, compared bit for bit with the
// platform's tanhf, NaNs included. Threads take slices of the bit patterns from a shared counter.
namespace
{
constexpr std::uint64_t sliceLength = 1u << 16;
constexpr std::uint64_t sliceCount = (std::uint64_t (1) << 32) / sliceLength;

struct FormResult
{
    std::atomic<std::uint64_t> mismatches { 0 };
    std::atomic<std::uint32_t> firstMismatch { 0 };
};

void checkSlice (std::uint64_t slice, std::vector<float>& in, std::vector<float>& expected, std::vector<float>& got,
                 std::vector<FormResult>& results)
{
    const auto first = (std::uint32_t) (slice * sliceLength);
    for (std::uint32_t i = 0; i < sliceLength; ++i)
    {
        const std::uint32_t pattern = first + i;
        std::memcpy (&in[i], &pattern, sizeof pattern);
        expected[i] = tanhf (in[i]);
    }

    const auto forms = marvok::dsp::availableTanhForms();
    for (auto* form = forms.begin; form != forms.end; ++form)
    {
        form->apply (in.data(), got.data(), sliceLength);
        auto& result = results[(size_t) (form - forms.begin)];
        for (std::uint32_t i = 0; i < sliceLength; ++i)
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
void checkEveryFloat()
{
    const auto forms = marvok::dsp::availableTanhForms();
    std::vector<FormResult> results ((size_t) (forms.end - forms.begin));
    std::atomic<std::uint64_t> nextSlice { 0 };

    auto worker = [&] {
        const ModeGuard mode;
        juce::ignoreUnused (mode);
        std::vector<float> in (sliceLength), expected (sliceLength), got (sliceLength);
        for (auto slice = nextSlice++; slice < sliceCount; slice = nextSlice++)
            checkSlice (slice, in, expected, got, results);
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
    }
}

struct DefaultMode
{
};

TEST (TanhExhaustive, EveryFormMatchesThePlatformOnEveryFloat)
{
    checkEveryFloat<DefaultMode>();
}

// The chain runs with denormals flushed; the forms must agree with the platform there as well.
TEST (TanhExhaustive, EveryFormMatchesThePlatformWithDenormalsFlushed)
{
    checkEveryFloat<juce::ScopedNoDenormals>();
}

TEST (TanhExhaustive, TheWidestFormIsChosen)
{
    const auto forms = marvok::dsp::availableTanhForms();
    EXPECT_EQ (&marvok::dsp::chosenTanhForm(), forms.end - 1);
    EXPECT_STREQ (forms.begin[0].name, "scalar");
    EXPECT_EQ (std::string (forms.end[-1].name), __builtin_cpu_supports ("avx2") ? "avx2" : "sse2");
}
} // namespace
