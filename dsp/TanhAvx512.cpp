// Compiled with AVX-512F enabled (and nothing more: no FMA, whose fused products would round
// differently). Called only where the processor has AVX-512F and the system saves its registers.
#include "dsp/TanhLanes.h"
#include "dsp/TanhVectorForms.h"

#include <immintrin.h>

namespace marvok::dsp::tanhdetail
{
namespace
{
// Sixteen lanes, with the comparisons in mask registers and the selects as masked blends.
struct Avx512
{
    using F = __m512;
    using I = __m512i;
    using M = __mmask16;
    static constexpr size_t width = 16;

    static F load (const float* p) noexcept { return _mm512_loadu_ps (p); }
    static void store (float* p, F v) noexcept { _mm512_storeu_ps (p, v); }
    static F set (float v) noexcept { return _mm512_set1_ps (v); }
    static I setInt (int v) noexcept { return _mm512_set1_epi32 (v); }
    static I bits (F v) noexcept { return _mm512_castps_si512 (v); }
    static F fromBits (I v) noexcept { return _mm512_castsi512_ps (v); }

    static F add (F a, F b) noexcept { return _mm512_add_ps (a, b); }
    static F sub (F a, F b) noexcept { return _mm512_sub_ps (a, b); }
    static F mul (F a, F b) noexcept { return _mm512_mul_ps (a, b); }
    static F div (F a, F b) noexcept { return _mm512_div_ps (a, b); }
    static I truncate (F v) noexcept { return _mm512_cvttps_epi32 (v); }
    static F toFloat (I v) noexcept { return _mm512_cvtepi32_ps (v); }

    static M orMask (M a, M b) noexcept { return _mm512_kor (a, b); }
    static M andMask (M a, M b) noexcept { return _mm512_kand (a, b); }
    static I andInt (I a, I b) noexcept { return _mm512_and_si512 (a, b); }
    // (AVX-512F has no float xor; the integer one gives the same bits.)
    static F xorBits (F a, I b) noexcept { return fromBits (_mm512_xor_si512 (bits (a), b)); }
    static I addInt (I a, I b) noexcept { return _mm512_add_epi32 (a, b); }
    static I subInt (I a, I b) noexcept { return _mm512_sub_epi32 (a, b); }
    static I shiftLeft23 (I v) noexcept { return _mm512_slli_epi32 (v, 23); }
    static M greater (I a, I b) noexcept { return _mm512_cmpgt_epi32_mask (a, b); }
    static M notBelowZero (F v) noexcept { return _mm512_cmp_ps_mask (v, _mm512_setzero_ps(), _CMP_GE_OQ); }
    static M equal (I a, I b) noexcept { return _mm512_cmpeq_epi32_mask (a, b); }

    static I select (M mask, I a, I b) noexcept { return _mm512_mask_blend_epi32 (mask, b, a); }
    static F select (M mask, F a, F b) noexcept { return _mm512_mask_blend_ps (mask, b, a); }
};
} // namespace

void tanhAvx512 (const float* in, float* out, size_t n) noexcept { tanhArray<Avx512> (in, out, n); }

void saturateAvx512 (const float* in, float* out, size_t n, float gain) noexcept
{
    saturateArray<Avx512> (in, out, n, gain);
}
} // namespace marvok::dsp::tanhdetail
