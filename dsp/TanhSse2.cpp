/*
 * Evaluates tanh and the saturation curve four floats at a time. The struct holds no state: it
 * only maps the lane operations that the templates in TanhLanes.h ask for onto SSE2 intrinsics,
 * and the two functions at the end instantiate those templates with it. Each array then passes
 * through argument reduction, correction term and reconstruction there. The struct sits in an
 * unnamed namespace, so the code instantiated from it stays local to this file.
 */
#include "dsp/TanhLanes.h"
#include "dsp/TanhVectorForms.h"

#include <emmintrin.h>

namespace marvok::dsp::tanhdetail
{
namespace
{
// SSE2, the x86-64 baseline: four lanes. It has no lane blend, so select is and/andnot/or.
struct Sse2
{
    using F = __m128;
    using I = __m128i;
    using M = I;
    static constexpr size_t width = 4;

    static F load (const float* p) noexcept { return _mm_loadu_ps (p); }
    static void store (float* p, F v) noexcept { _mm_storeu_ps (p, v); }
    static F set (float v) noexcept { return _mm_set1_ps (v); }
    static I setInt (int v) noexcept { return _mm_set1_epi32 (v); }
    static I bits (F v) noexcept { return _mm_castps_si128 (v); }
    static F fromBits (I v) noexcept { return _mm_castsi128_ps (v); }

    static F add (F a, F b) noexcept { return _mm_add_ps (a, b); }
    static F sub (F a, F b) noexcept { return _mm_sub_ps (a, b); }
    static F mul (F a, F b) noexcept { return _mm_mul_ps (a, b); }
    static F div (F a, F b) noexcept { return _mm_div_ps (a, b); }
    // Rounds toward zero in any rounding mode. reduceLanes first adds a half with the argument's
    // sign, which makes this round to nearest: for x = 0.9 the argument is -1.8, the product about
    // -2.6, the sum about -3.1, and k is -3.
    static I truncate (F v) noexcept { return _mm_cvttps_epi32 (v); }
    static F toFloat (I v) noexcept { return _mm_cvtepi32_ps (v); }

    static M orMask (M a, M b) noexcept { return _mm_or_si128 (a, b); }
    static M andMask (M a, M b) noexcept { return _mm_and_si128 (a, b); }
    static I andInt (I a, I b) noexcept { return _mm_and_si128 (a, b); }
    static F xorBits (F a, I b) noexcept { return _mm_xor_ps (a, _mm_castsi128_ps (b)); }
    static I addInt (I a, I b) noexcept { return _mm_add_epi32 (a, b); }
    static I subInt (I a, I b) noexcept { return _mm_sub_epi32 (a, b); }
    static I shiftLeft23 (I v) noexcept { return _mm_slli_epi32 (v, 23); }
    static M greater (I a, I b) noexcept { return _mm_cmpgt_epi32 (a, b); }
    static M notBelowZero (F v) noexcept { return bits (_mm_cmpge_ps (v, _mm_setzero_ps())); }
    static M equal (I a, I b) noexcept { return _mm_cmpeq_epi32 (a, b); }

    static I select (M mask, I a, I b) noexcept
    {
        // Right only for masks whose lanes are all ones or all zeros; a partly set lane would mix
        // the bits of a and b.
        return _mm_or_si128 (_mm_and_si128 (mask, a), _mm_andnot_si128 (mask, b));
    }
    // The casts reinterpret bits without converting values, so NaN payloads and signed zeros pass
    // through unchanged.
    static F select (M mask, F a, F b) noexcept { return fromBits (select (mask, bits (a), bits (b))); }
};
} // namespace

void tanhSse2 (const float* in, float* out, size_t n) noexcept { tanhArray<Sse2> (in, out, n); }

void saturateSse2 (const float* in, float* out, size_t n, float gain) noexcept
{
    saturateArray<Sse2> (in, out, n, gain);
}
} // namespace marvok::dsp::tanhdetail
