#pragma once

#include <cstddef>

// Single-precision tanh computed here rather than taken from the C library, so that the chain's
// output does not depend on the platform it runs on. It returns, bit for bit, what the classic
// fdlibm tanhf (through its expm1f) returns in round-to-nearest, in every floating-point mode
// the chain runs in (with or without flush-to-zero and denormals-are-zero), NaNs included.
namespace marvok::dsp
{
float tanh (float x) noexcept;

// One way of evaluating tanh over an array; every form gives the same bits.
struct TanhForm
{
    const char* name;
    // Writes tanh of in[0 .. n) to out[0 .. n); in and out may be the same array.
    void (*apply) (const float* in, float* out, size_t n) noexcept;
    // The chain's saturation curve (saturate in AmpMath.h) with one gain over an array.
    void (*saturate) (const float* in, float* out, size_t n, float gain) noexcept;
};

// The forms this processor can run, the plain scalar one first and the widest last.
struct TanhForms
{
    const TanhForm* begin;
    const TanhForm* end;
};

TanhForms availableTanhForms() noexcept;

// The widest available form, picked once from the processor's features.
const TanhForm& chosenTanhForm() noexcept;

// tanh over an array with the chosen form.
inline void tanh (const float* in, float* out, size_t n) noexcept { chosenTanhForm().apply (in, out, n); }

// The saturation curve over an array with the chosen form.
inline void saturate (const float* in, float* out, size_t n, float gain) noexcept
{
    chosenTanhForm().saturate (in, out, n, gain);
}
} // namespace marvok::dsp
