#include "dsp/Tanh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// The exhaustive tests compare whole vectors; these cover what they do not: arrays that end
// inside a vector, and arrays transformed in place.
namespace
{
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
} // namespace
