#pragma once

#include "dsp/Tanh.h"

#include <juce_core/juce_core.h>

#include <math.h>

namespace marvok::test
{
// What the chain's tanh must equal bit for bit: fdlibm's tanhf, which is glibc's. MinGW's tanhf
// on Windows is not fdlibm's and rounds otherwise, so there the reference is the chain's scalar
// form, which the exhaustive test holds to glibc's over every float on both platforms.
inline float referenceTanh (float x)
{
#if JUCE_WINDOWS
    return marvok::dsp::tanh (x);
#else
    return tanhf (x);
#endif
}
} // namespace marvok::test
