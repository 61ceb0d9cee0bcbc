#pragma once

#include "dsp/TanhConstants.h"

#include <cstddef>
#include <cstring>

// The scalar tanh of Tanh.cpp, branch-free over the lanes of a vector: every lane computes
// each of fdlibm's cases with the same operations, and masks pick each lane's own. Ops supplies
// the vector type F, its integer view I and the operations, all lane-wise; it is included only by
// the file that instantiates it for one instruction set, with Ops in an unnamed namespace there.
namespace marvok::dsp::tanhdetail
{
// Inlined into the array loops, so that its constants stay in registers across vectors.
#if defined(__GNUC__)
#define MARVOK_TANH_INLINE inline __attribute__ ((always_inline))
#else
#define MARVOK_TANH_INLINE inline
#endif

template <typename Ops>
MARVOK_TANH_INLINE typename Ops::F tanhLanes (typename Ops::F x) noexcept
{
    using F = typename Ops::F;
    using I = typename Ops::I;
    using M = typename Ops::M;
    const auto f = [] (float v) { return Ops::set (v); };
    const auto n = [] (std::uint32_t v) { return Ops::setInt ((int) v); };

    const I jx = Ops::bits (x);
    const I ix = Ops::andInt (jx, n (0x7fffffff));
    const I sign = Ops::andInt (jx, n (0x80000000));
    const F ax = Ops::fromBits (ix);

    // |x| >= 1 takes expm1(2|x|), below it expm1(-2|x|).
    const M upper = Ops::greater (ix, n (oneBits - 1));
    const F a = Ops::select (upper, Ops::add (ax, ax), Ops::mul (f (-2.0f), ax));
    const I ia = Ops::andInt (Ops::bits (a), n (0x7fffffff));

    // Argument reduction: a = k ln2 + r, with c the rounding error of r.
    const I rounded = Ops::truncate (Ops::add (Ops::mul (f (invLn2), a), Ops::select (upper, f (0.5f), f (-0.5f))));
    const I k = Ops::select (Ops::greater (ia, n (halfLn2Bits)),
                             Ops::select (Ops::greater (n (threeHalvesLn2Bits), ia), n (0xffffffff), rounded), n (0));
    const F t = Ops::toFloat (k);
    const F hi = Ops::sub (a, Ops::mul (t, f (ln2Hi)));
    const F lo = Ops::mul (t, f (ln2Lo));
    const F r = Ops::sub (hi, lo);
    const F c = Ops::sub (Ops::sub (hi, r), lo);

    const F hfx = Ops::mul (f (0.5f), r);
    const F hxs = Ops::mul (r, hfx);
    F poly = Ops::add (f (q4), Ops::mul (hxs, f (q5)));
    poly = Ops::add (f (q3), Ops::mul (hxs, poly));
    poly = Ops::add (f (q2), Ops::mul (hxs, poly));
    poly = Ops::add (f (q1), Ops::mul (hxs, poly));
    const F r1 = Ops::add (f (1.0f), Ops::mul (hxs, poly));
    const F t3 = Ops::sub (f (3.0f), Ops::mul (r1, hfx));
    const F e = Ops::mul (hxs, Ops::div (Ops::sub (r1, t3), Ops::sub (f (6.0f), Ops::mul (r, t3))));
    const F e2 = Ops::sub (Ops::sub (Ops::mul (r, Ops::sub (e, c)), c), hxs);

    // expm1 in each of fdlibm's cases of k, then each lane's own. With k = 0, c is exactly 0, so
    // fdlibm's x*e - hxs is e2 here; and 1 - (e2 - r) is exactly 1 + (r - e2). So d serves every
    // case but k = 23..56. The tiny case (|a| < 2^-25, where fdlibm returns a) needs no lanes of
    // its own: the k = 0 formula returns a there.
    const I scale = Ops::shiftLeft23 (k);
    const F twoToMinusK = Ops::fromBits (Ops::shiftLeft23 (Ops::subInt (n (0x7f), k)));
    const F d = Ops::sub (r, e2);
    const M low = Ops::andMask (Ops::greater (k, n (0)), Ops::greater (n (23), k));
    const M high = Ops::andMask (Ops::greater (k, n (22)), Ops::greater (n (57), k));
    const F shifted = Ops::select (high, Ops::add (Ops::sub (r, Ops::add (e2, twoToMinusK)), f (1.0f)),
                                   Ops::add (Ops::select (low, Ops::sub (f (1.0f), twoToMinusK), f (1.0f)), d));
    const F scaled = Ops::fromBits (Ops::addInt (Ops::bits (shifted), scale));
    F em1 = Ops::select (Ops::orMask (low, high), scaled, Ops::sub (scaled, f (1.0f)));
    em1 = Ops::select (Ops::equal (k, n (0xffffffff)), Ops::sub (Ops::mul (f (0.5f), d), f (0.5f)), em1);
    em1 = Ops::select (Ops::equal (k, n (0)), d, em1);

    // tanh = 1 - 2 / (expm1(2|x|) + 2) above 1, -expm1(-2|x|) / (expm1(-2|x|) + 2) below, signed.
    const F quotient =
        Ops::div (Ops::select (upper, f (2.0f), Ops::xorBits (em1, n (0x80000000))), Ops::add (em1, f (2.0f)));
    F z = Ops::select (upper, Ops::sub (f (1.0f), quotient), quotient);
    z = Ops::select (Ops::greater (ix, n (tanhSaturatedBits - 1)), f (1.0f), z);
    z = Ops::xorBits (z, sign);

    // fdlibm returns 1/x + 1 (1/x - 1 below zero) for the infinities and NaNs: the signed 1 the
    // saturated case already gave for the infinities, and for a NaN the NaN made quiet, as x + 1 does.
    // fdlibm's x * (1 + x) below 2^-55 is x, and so is the quotient there (zeros included).
    return Ops::select (Ops::greater (ix, n (infinityBits)), Ops::add (x, f (1.0f)), z);
}

// The chain's asymmetric curve on each lane: y = x * gain, then tanh(y * 1.08) where x >= 0 and
// tanh(y * 0.94) * 0.9 elsewhere, the sign tested on x.
template <typename Ops>
MARVOK_TANH_INLINE typename Ops::F saturateLanes (typename Ops::F x, typename Ops::F gain) noexcept
{
    const auto y = Ops::mul (x, gain);
    const auto positive = Ops::notBelowZero (x);
    const auto t =
        tanhLanes<Ops> (Ops::select (positive, Ops::mul (y, Ops::set (1.08f)), Ops::mul (y, Ops::set (0.94f))));
    return Ops::select (positive, t, Ops::mul (t, Ops::set (0.9f)));
}

// Two vectors side by side, every operation on both. The lanes' computation is a long chain of
// dependent steps; with two chains interleaved in program order the processor runs one while the
// other waits, which its reordering window alone does not reach across loop iterations. (Measured
// faster for SSE2, and for AVX-512 with its thirty-two registers; AVX2's spill and lose.)
template <typename Ops>
struct Twice
{
    struct F
    {
        typename Ops::F a, b;
    };
    struct I
    {
        typename Ops::I a, b;
    };
    struct M
    {
        typename Ops::M a, b;
    };
    static constexpr size_t width = 2 * Ops::width;

    static F load (const float* p) noexcept { return { Ops::load (p), Ops::load (p + Ops::width) }; }
    static void store (float* p, F v) noexcept
    {
        Ops::store (p, v.a);
        Ops::store (p + Ops::width, v.b);
    }
    static F set (float v) noexcept { return { Ops::set (v), Ops::set (v) }; }
    static I setInt (int v) noexcept { return { Ops::setInt (v), Ops::setInt (v) }; }
    static I bits (F v) noexcept { return { Ops::bits (v.a), Ops::bits (v.b) }; }
    static F fromBits (I v) noexcept { return { Ops::fromBits (v.a), Ops::fromBits (v.b) }; }

    static F add (F x, F y) noexcept { return { Ops::add (x.a, y.a), Ops::add (x.b, y.b) }; }
    static F sub (F x, F y) noexcept { return { Ops::sub (x.a, y.a), Ops::sub (x.b, y.b) }; }
    static F mul (F x, F y) noexcept { return { Ops::mul (x.a, y.a), Ops::mul (x.b, y.b) }; }
    static F div (F x, F y) noexcept { return { Ops::div (x.a, y.a), Ops::div (x.b, y.b) }; }
    static I truncate (F v) noexcept { return { Ops::truncate (v.a), Ops::truncate (v.b) }; }
    static F toFloat (I v) noexcept { return { Ops::toFloat (v.a), Ops::toFloat (v.b) }; }

    static M orMask (M x, M y) noexcept { return { Ops::orMask (x.a, y.a), Ops::orMask (x.b, y.b) }; }
    static M andMask (M x, M y) noexcept { return { Ops::andMask (x.a, y.a), Ops::andMask (x.b, y.b) }; }
    static I andInt (I x, I y) noexcept { return { Ops::andInt (x.a, y.a), Ops::andInt (x.b, y.b) }; }
    static F xorBits (F x, I y) noexcept { return { Ops::xorBits (x.a, y.a), Ops::xorBits (x.b, y.b) }; }
    static I addInt (I x, I y) noexcept { return { Ops::addInt (x.a, y.a), Ops::addInt (x.b, y.b) }; }
    static I subInt (I x, I y) noexcept { return { Ops::subInt (x.a, y.a), Ops::subInt (x.b, y.b) }; }
    static I shiftLeft23 (I v) noexcept { return { Ops::shiftLeft23 (v.a), Ops::shiftLeft23 (v.b) }; }
    static M greater (I x, I y) noexcept { return { Ops::greater (x.a, y.a), Ops::greater (x.b, y.b) }; }
    static M notBelowZero (F v) noexcept { return { Ops::notBelowZero (v.a), Ops::notBelowZero (v.b) }; }
    static M equal (I x, I y) noexcept { return { Ops::equal (x.a, y.a), Ops::equal (x.b, y.b) }; }

    static I select (M m, I x, I y) noexcept { return { Ops::select (m.a, x.a, y.a), Ops::select (m.b, x.b, y.b) }; }
    static F select (M m, F x, F y) noexcept { return { Ops::select (m.a, x.a, y.a), Ops::select (m.b, x.b, y.b) }; }
};

// A lane function over an array, whole vectors first, then the rest in one zero-padded vector.
// (The rest does not go to the scalar form: this file is compiled for one instruction set, and
// the code it emits must not be shared with code that runs on any processor.)
template <typename Ops, typename Lanes>
void overArray (const float* in, float* out, size_t count, Lanes lanes) noexcept
{
    size_t i = 0;
    for (; i + Ops::width <= count; i += Ops::width)
        Ops::store (out + i, lanes (Ops::load (in + i)));
    if (i == count)
        return;

    float rest[Ops::width] {};
    std::memcpy (rest, in + i, (count - i) * sizeof (float));
    Ops::store (rest, lanes (Ops::load (rest)));
    std::memcpy (out + i, rest, (count - i) * sizeof (float));
}

template <typename Ops>
void tanhArray (const float* in, float* out, size_t count) noexcept
{
    overArray<Ops> (in, out, count, [] (typename Ops::F x) { return tanhLanes<Ops> (x); });
}

template <typename Ops>
void saturateArray (const float* in, float* out, size_t count, float gain) noexcept
{
    const auto k = Ops::set (gain);
    overArray<Ops> (in, out, count, [k] (typename Ops::F x) { return saturateLanes<Ops> (x, k); });
}
} // namespace marvok::dsp::tanhdetail
