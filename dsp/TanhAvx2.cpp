// Compiled with AVX2 enabled (and nothing else beyond the baseline: no FMA, whose fused
// products would round differently). Called only where the processor has AVX2.
#include "dsp/TanhLanes.h"
#include "dsp/TanhVectorForms.h"

#include <immintrin.h>

namespace marvok::dsp::tanhdetail
{
namespace
{
struct Avx2
{
    using F = __m256;
    using I = __m256i;
    using M = I;
    static constexpr size_t width = 8;

    // The unaligned forms are needed because overArray steps through the caller's arrays and its
    // own local float arrays, none of which is promised 32-byte alignment.
    static F load (const float* p) noexcept { return _mm256_loadu_ps (p); }
    static void store (float* p, F v) noexcept { _mm256_storeu_ps (p, v); }
    static F set (float v) noexcept { return _mm256_set1_ps (v); }
    static I setInt (int v) noexcept { return _mm256_set1_epi32 (v); }
    static I bits (F v) noexcept { return _mm256_castps_si256 (v); }
    static F fromBits (I v) noexcept { return _mm256_castsi256_ps (v); }

    static F add (F a, F b) noexcept { return _mm256_add_ps (a, b); }
    static F sub (F a, F b) noexcept { return _mm256_sub_ps (a, b); }
    static F mul (F a, F b) noexcept { return _mm256_mul_ps (a, b); }
    static F div (F a, F b) noexcept { return _mm256_div_ps (a, b); }
    static I truncate (F v) noexcept { return _mm256_cvttps_epi32 (v); }
    static F toFloat (I v) noexcept { return _mm256_cvtepi32_ps (v); }

    static M orMask (M a, M b) noexcept { return _mm256_or_si256 (a, b); }
    static M andMask (M a, M b) noexcept { return _mm256_and_si256 (a, b); }
    static I andInt (I a, I b) noexcept { return _mm256_and_si256 (a, b); }
    static F xorBits (F a, I b) noexcept { return _mm256_xor_ps (a, _mm256_castsi256_ps (b)); }
    static I addInt (I a, I b) noexcept { return _mm256_add_epi32 (a, b); }
    static I subInt (I a, I b) noexcept { return _mm256_sub_epi32 (a, b); }
    // Moves k into the exponent field: k = 3 becomes 0x01800000, and adding that to the bits of
    // 1.0f (0x3f800000) gives 0x41000000, which is 8.0f.
    static I shiftLeft23 (I v) noexcept { return _mm256_slli_epi32 (v, 23); }
    static M greater (I a, I b) noexcept { return _mm256_cmpgt_epi32 (a, b); }
    // An ordered comparison, so a NaN lane is false and takes the curve's negative side, while
    // -0.0f counts as not below zero.
    static M notBelowZero (F v) noexcept { return bits (_mm256_cmp_ps (v, _mm256_setzero_ps(), _CMP_GE_OQ)); }
    static M equal (I a, I b) noexcept { return _mm256_cmpeq_epi32 (a, b); }

    // The blend takes its second operand where the mask is set, hence b before a.
    static I select (M mask, I a, I b) noexcept { return _mm256_blendv_epi8 (b, a, mask); }
    static F select (M mask, F a, F b) noexcept { return _mm256_blendv_ps (b, a, _mm256_castsi256_ps (mask)); }
};
} // namespace

void tanhAvx2 (const float* in, float* out, size_t n) noexcept { tanhArray<Avx2> (in, out, n); }

void saturateAvx2 (const float* in, float* out, size_t n, float gain) noexcept
{
    saturateArray<Avx2> (in, out, n, gain);
}
} // namespace marvok::dsp::tanhdetail
