/*
 * Checks the available tanh forms against the scalar functions, bit for bit. One test runs short
 * arrays of 0 to 19 values, into a second buffer and in place; the other runs the saturating curve
 * at three gains over bit patterns from nearly the whole float range.
 */
#include "dsp/AmpMath.h"
#include "dsp/Tanh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

// The exhaustive tests compare whole vectors; these cover what they do not: arrays that end
// inside a vector, and arrays transformed in place.
namespace
{
// Stricter than ==: 0 and -0 count as different, and a NaN matches a NaN with the same bits.
bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof a) == 0; }

TEST (Tanh, EveryFormHandlesShortTailsAndWorksInPlace)
{
    const auto forms = marvok::dsp::availableTanhForms();
    for (size_t n = 0; n <= 19; ++n)
    {
        std::vector<float> in (n);
        for (size_t i = 0; i < n; ++i)
            in[i] = ((float) i - 9.0f) * 0.37f;

        for (auto* form = forms.begin; form != forms.end; ++form)
        {
            // The extra element holds 42 as a guard: a form that stored a whole vector for a short
            // tail would overwrite it.
            std::vector<float> out (n + 1, 42.0f), inPlace = in;
            form->apply (in.data(), out.data(), n);
            form->apply (inPlace.data(), inPlace.data(), n);
            for (size_t i = 0; i < n; ++i)
            {
                const float expected = marvok::dsp::tanh (in[i]);
                EXPECT_TRUE (sameBits (out[i], expected)) << form->name << " n " << n << " i " << i;
                EXPECT_TRUE (sameBits (inPlace[i], expected)) << form->name << " in place, n " << n << " i " << i;
            }
            EXPECT_EQ (out[n], 42.0f) << form->name << " wrote past the end, n " << n;
        }
    }
}
TEST (Tanh, EveryFormSaturatesAsTheScalarCurve)
{
    // Bit patterns spread over the whole range, both signs, with the edges the sign test meets.
    std::vector<float> in { 0.0f, -0.0f, 1e-40f, -1e-40f, INFINITY, -INFINITY, NAN, -NAN };
    // This gives about 106,000 patterns. The limit lies more than one step below 2^32, so the
    // unsigned counter cannot wrap and start again.
    for (std::uint32_t pattern = 0; pattern < 0xfff00000u; pattern += 0x9e37)
    {
        float x;
        std::memcpy (&x, &pattern, sizeof x);
        in.push_back (x);
    }

    const auto forms = marvok::dsp::availableTanhForms();
    std::vector<float> out (in.size());
    for (const float gain : { 1.0f, 0.78f, 1.48f })
        for (auto* form = forms.begin; form != forms.end; ++form)
        {
            form->saturate (in.data(), out.data(), in.size(), gain);
            // Mismatches are counted so that a broken form gives one message per gain.
            size_t mismatches = 0;
            for (size_t i = 0; i < in.size(); ++i)
                mismatches += sameBits (out[i], marvok::dsp::saturate (in[i], gain)) ? 0u : 1u;
            EXPECT_EQ (mismatches, 0u) << form->name << " at gain " << gain;
        }
}
} // namespace
