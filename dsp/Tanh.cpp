#include "dsp/Tanh.h"
#include "dsp/AmpMath.h"
#include "dsp/TanhConstants.h"
#include "dsp/TanhVectorForms.h"

#include <cstring>

// The scalar form is written so that its operations are those of fdlibm's tanhf and expm1f one
// for one: same constants, same order, same rounding at every step. The vector forms reach the
// same results branch-free (TanhLanes.h).
namespace marvok::dsp
{
namespace tanhdetail
{
namespace
{
std::uint32_t bitsOf (float x) noexcept
{
    std::uint32_t i;
    std::memcpy (&i, &x, sizeof i);
    return i;
}

float floatOf (std::uint32_t i) noexcept
{
    float x;
    std::memcpy (&x, &i, sizeof x);
    return x;
}

// expm1 for the arguments tanh hands it: -2 < x <= -2^-54 or 2 <= x < 44. The overflow and
// underflow filters of the full function never fire there, and neither does its k = 1 case.
float expm1ForTanh (float x) noexcept
{
    const std::uint32_t hx = bitsOf (x) & 0x7fffffff;
    const bool negative = x < 0.0f;

    if (hx < expm1TinyBits)
        return x;

    int k = 0;
    float c = 0.0f;
    if (hx > halfLn2Bits)
    {
        float hi, lo;
        if (hx < threeHalvesLn2Bits && negative)
        {
            hi = x + ln2Hi;
            lo = -ln2Lo;
            k = -1;
        }
        else
        {
            k = (int) (invLn2 * x + (negative ? -0.5f : 0.5f));
            const float t = (float) k;
            hi = x - t * ln2Hi;
            lo = t * ln2Lo;
        }
        x = hi - lo;
        c = (hi - x) - lo;
    }

    const float hfx = 0.5f * x;
    const float hxs = x * hfx;
    const float r1 = 1.0f + hxs * (q1 + hxs * (q2 + hxs * (q3 + hxs * (q4 + hxs * q5))));
    const float t = 3.0f - r1 * hfx;
    float e = hxs * ((r1 - t) / (6.0f - x * t));
    if (k == 0)
        return x - (x * e - hxs);

    e = (x * (e - c) - c);
    e -= hxs;
    if (k == -1)
        return 0.5f * (x - e) - 0.5f;

    const std::uint32_t scale = (std::uint32_t) k << 23;
    if (k <= -2 || k > 56)
        return floatOf (bitsOf (1.0f - (e - x)) + scale) - 1.0f;
    if (k < 23)
        return floatOf (bitsOf (floatOf (oneBits - (0x1000000u >> k)) - (e - x)) + scale);
    const float y = (x - (e + floatOf ((std::uint32_t) (0x7f - k) << 23))) + 1.0f;
    return floatOf (bitsOf (y) + scale);
}

float tanhScalar (float x) noexcept
{
    const std::uint32_t jx = bitsOf (x);
    const std::uint32_t ix = jx & 0x7fffffff;
    const bool negative = (jx >> 31) != 0;

    if (ix >= infinityBits)
        return negative ? 1.0f / x - 1.0f : 1.0f / x + 1.0f;
    if (ix < tanhTinyBits)
        return x * (1.0f + x); // zero and the tiny both come out as x

    float z;
    if (ix >= tanhSaturatedBits)
        z = 1.0f; // fdlibm's 1 - 1e-30, rounded
    else if (ix >= oneBits)
    {
        const float t = expm1ForTanh (2.0f * floatOf (ix));
        z = 1.0f - 2.0f / (t + 2.0f);
    }
    else
    {
        const float t = expm1ForTanh (-2.0f * floatOf (ix));
        z = -t / (t + 2.0f);
    }
    return negative ? -z : z;
}
} // namespace
} // namespace tanhdetail

float tanh (float x) noexcept { return tanhdetail::tanhScalar (x); }

namespace
{
void tanhScalarArray (const float* in, float* out, size_t n) noexcept
{
    for (size_t i = 0; i < n; ++i)
        out[i] = tanhdetail::tanhScalar (in[i]);
}

void saturateScalarArray (const float* in, float* out, size_t n, float gain) noexcept
{
    for (size_t i = 0; i < n; ++i)
        out[i] = saturate (in[i], gain);
}

constexpr TanhForm allForms[] {
    { "scalar", tanhScalarArray, saturateScalarArray },
    { "sse2", tanhdetail::tanhSse2, tanhdetail::saturateSse2 },
    { "avx2", tanhdetail::tanhAvx2, tanhdetail::saturateAvx2 },
    { "avx512", tanhdetail::tanhAvx512, tanhdetail::saturateAvx512 },
};

size_t availableFormCount() noexcept
{
    // The compiler's feature test counts AVX and AVX-512 only where the system saves their
    // registers (XGETBV), not only where the processor has them.
    __builtin_cpu_init();
    if (!__builtin_cpu_supports ("avx2"))
        return 2;
    return __builtin_cpu_supports ("avx512f") ? 4 : 3;
}

// Set when the module loads, so that the audio thread's first block meets no initialisation guard.
// (Zero only while other files' static initialisers run, which take the scalar form then.)
const size_t formCount = availableFormCount();
} // namespace

TanhForms availableTanhForms() noexcept { return { allForms, allForms + (formCount > 0 ? formCount : 1) }; }

const TanhForm& chosenTanhForm() noexcept { return *(availableTanhForms().end - 1); }
} // namespace marvok::dsp
