#pragma once

#include "dsp/TanhConstants.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

// tanh(x) takes expm1(2|x|) for |x| >= 1 and expm1(-2|x|) below. expm1 goes in three steps:
// the argument reduction a = k ln2 + r (with c the rounding error of r), the correction term e of
// the rational approximation, and the reconstruction from both.
template <typename Ops>
struct ReducedArgument
{
    typename Ops::I k;
    typename Ops::F r, c, hfx, hxs;
};

// hfx and hxs follow from r, so the passes over an array hold k, r and c alone.
template <typename Ops>
MARVOK_TANH_INLINE ReducedArgument<Ops> reducedArgument (typename Ops::I k, typename Ops::F r,
                                                         typename Ops::F c) noexcept
{
    const auto hfx = Ops::mul (Ops::set (0.5f), r);
    return { k, r, c, hfx, Ops::mul (r, hfx) };
}

template <typename Ops>
MARVOK_TANH_INLINE ReducedArgument<Ops> reduceLanes (typename Ops::F x) noexcept
{
    using F = typename Ops::F;
    using I = typename Ops::I;
    using M = typename Ops::M;
    const auto f = [] (float v) { return Ops::set (v); };
    const auto n = [] (std::uint32_t v) { return Ops::setInt ((int) v); };

    const I ix = Ops::andInt (Ops::bits (x), n (0x7fffffff));
    const F ax = Ops::fromBits (ix);
    const M upper = Ops::greater (ix, n (oneBits - 1));
    const F a = Ops::select (upper, Ops::add (ax, ax), Ops::mul (f (-2.0f), ax));
    const I ia = Ops::andInt (Ops::bits (a), n (0x7fffffff));

    const I rounded = Ops::truncate (Ops::add (Ops::mul (f (invLn2), a), Ops::select (upper, f (0.5f), f (-0.5f))));
    const I k = Ops::select (Ops::greater (ia, n (halfLn2Bits)),
                             Ops::select (Ops::greater (n (threeHalvesLn2Bits), ia), n (0xffffffff), rounded), n (0));
    const F t = Ops::toFloat (k);
    const F hi = Ops::sub (a, Ops::mul (t, f (ln2Hi)));
    const F lo = Ops::mul (t, f (ln2Lo));
    const F r = Ops::sub (hi, lo);
    const F c = Ops::sub (Ops::sub (hi, r), lo);
    return reducedArgument<Ops> (k, r, c);
}

template <typename Ops>
MARVOK_TANH_INLINE typename Ops::F correctionLanes (const ReducedArgument<Ops>& a) noexcept
{
    const auto f = [] (float v) { return Ops::set (v); };
    auto poly = Ops::add (f (q4), Ops::mul (a.hxs, f (q5)));
    poly = Ops::add (f (q3), Ops::mul (a.hxs, poly));
    poly = Ops::add (f (q2), Ops::mul (a.hxs, poly));
    poly = Ops::add (f (q1), Ops::mul (a.hxs, poly));
    const auto r1 = Ops::add (f (1.0f), Ops::mul (a.hxs, poly));
    const auto t3 = Ops::sub (f (3.0f), Ops::mul (r1, a.hfx));
    return Ops::mul (a.hxs, Ops::div (Ops::sub (r1, t3), Ops::sub (f (6.0f), Ops::mul (a.r, t3))));
}

template <typename Ops>
MARVOK_TANH_INLINE typename Ops::F expm1Lanes (const ReducedArgument<Ops>& a, typename Ops::F e) noexcept
{
    using F = typename Ops::F;
    using M = typename Ops::M;
    const auto f = [] (float v) { return Ops::set (v); };
    const auto n = [] (std::uint32_t v) { return Ops::setInt ((int) v); };
    const auto k = a.k;
    const F e2 = Ops::sub (Ops::sub (Ops::mul (a.r, Ops::sub (e, a.c)), a.c), a.hxs);

    // expm1 in each of fdlibm's cases of k, then each lane's own. With k = 0, c is exactly 0, so
    // fdlibm's x*e - hxs is e2 here; and 1 - (e2 - r) is exactly 1 + (r - e2). So d serves every
    // case but k = 23..56. The tiny case (|a| < 2^-25, where fdlibm returns a) needs no lanes of
    // its own: the k = 0 formula returns a there.
    const auto scale = Ops::shiftLeft23 (k);
    const F twoToMinusK = Ops::fromBits (Ops::shiftLeft23 (Ops::subInt (n (0x7f), k)));
    const F d = Ops::sub (a.r, e2);
    const M low = Ops::andMask (Ops::greater (k, n (0)), Ops::greater (n (23), k));
    const M high = Ops::andMask (Ops::greater (k, n (22)), Ops::greater (n (57), k));
    const F shifted = Ops::select (high, Ops::add (Ops::sub (a.r, Ops::add (e2, twoToMinusK)), f (1.0f)),
                                   Ops::add (Ops::select (low, Ops::sub (f (1.0f), twoToMinusK), f (1.0f)), d));
    const F scaled = Ops::fromBits (Ops::addInt (Ops::bits (shifted), scale));
    F em1 = Ops::select (Ops::orMask (low, high), scaled, Ops::sub (scaled, f (1.0f)));
    em1 = Ops::select (Ops::equal (k, n (0xffffffff)), Ops::sub (Ops::mul (f (0.5f), d), f (0.5f)), em1);
    return Ops::select (Ops::equal (k, n (0)), d, em1);
}

// tanh(x) from em1, the expm1 of reduceLanes' argument.
template <typename Ops>
MARVOK_TANH_INLINE typename Ops::F tanhFromExpm1Lanes (typename Ops::F x, typename Ops::F em1) noexcept
{
    using F = typename Ops::F;
    using I = typename Ops::I;
    const auto f = [] (float v) { return Ops::set (v); };
    const auto n = [] (std::uint32_t v) { return Ops::setInt ((int) v); };

    const I jx = Ops::bits (x);
    const I ix = Ops::andInt (jx, n (0x7fffffff));
    const I sign = Ops::andInt (jx, n (0x80000000));
    const auto upper = Ops::greater (ix, n (oneBits - 1));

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

template <typename Ops>
MARVOK_TANH_INLINE typename Ops::F tanhLanes (typename Ops::F x) noexcept
{
    const auto reduced = reduceLanes<Ops> (x);
    return tanhFromExpm1Lanes<Ops> (x, expm1Lanes<Ops> (reduced, correctionLanes<Ops> (reduced)));
}

// tanh itself as a curve: the value tanh is taken of, and what becomes of tanh's result.
template <typename Ops>
struct TanhCurve
{
    MARVOK_TANH_INLINE typename Ops::F argument (typename Ops::F x) const noexcept { return x; }
    MARVOK_TANH_INLINE typename Ops::F result (typename Ops::F, typename Ops::F t) const noexcept { return t; }
};

// The chain's asymmetric curve on each lane: y = x * gain, then tanh(y * 1.08) where x >= 0 and
// tanh(y * 0.94) * 0.9 elsewhere, the sign tested on x.
template <typename Ops>
struct SaturationCurve
{
    typename Ops::F gain;

    MARVOK_TANH_INLINE typename Ops::F argument (typename Ops::F x) const noexcept
    {
        const auto y = Ops::mul (x, gain);
        return Ops::select (Ops::notBelowZero (x), Ops::mul (y, Ops::set (1.08f)), Ops::mul (y, Ops::set (0.94f)));
    }
    MARVOK_TANH_INLINE typename Ops::F result (typename Ops::F x, typename Ops::F t) const noexcept
    {
        return Ops::select (Ops::notBelowZero (x), t, Ops::mul (t, Ops::set (0.9f)));
    }
};

// A curve over an array in runs of whole vectors, then the rest in one zero-padded vector. Each
// run goes through the array in three passes: the argument reduction, the correction term, and
// the rest of tanh, with what one pass gives held in arrays for the next. One pass's chain of
// dependent steps is a third as long as the whole, so the processor's reordering window holds
// three times as many vectors in flight; the arrays stay in the first-level cache. (The rest does
// not go to the scalar form: this file is compiled for one instruction set, and the code it emits
// must not be shared with code that runs on any processor.)
template <typename Ops, typename Curve>
void overArray (const float* in, float* out, size_t count, Curve curve) noexcept
{
    using F = typename Ops::F;
    constexpr size_t run = 256;
    static_assert (run % Ops::width == 0);
    float ks[run], rs[run], cs[run], es[run];
    const auto held = [&] (size_t j)
    { return reducedArgument<Ops> (Ops::bits (Ops::load (ks + j)), Ops::load (rs + j), Ops::load (cs + j)); };

    size_t i = 0;
    while (count - i >= Ops::width)
    {
        const size_t n = std::min (run, (count - i) / Ops::width * Ops::width);
        for (size_t j = 0; j < n; j += Ops::width)
        {
            const auto reduced = reduceLanes<Ops> (curve.argument (Ops::load (in + i + j)));
            Ops::store (ks + j, Ops::fromBits (reduced.k));
            Ops::store (rs + j, reduced.r);
            Ops::store (cs + j, reduced.c);
        }
        for (size_t j = 0; j < n; j += Ops::width)
            Ops::store (es + j, correctionLanes<Ops> (held (j)));
        for (size_t j = 0; j < n; j += Ops::width)
        {
            const F x = Ops::load (in + i + j);
            const F em1 = expm1Lanes<Ops> (held (j), Ops::load (es + j));
            Ops::store (out + i + j, curve.result (x, tanhFromExpm1Lanes<Ops> (curve.argument (x), em1)));
        }
        i += n;
    }
    if (i == count)
        return;

    float rest[Ops::width] {};
    std::memcpy (rest, in + i, (count - i) * sizeof (float));
    const F x = Ops::load (rest);
    Ops::store (rest, curve.result (x, tanhLanes<Ops> (curve.argument (x))));
    std::memcpy (out + i, rest, (count - i) * sizeof (float));
}

template <typename Ops>
void tanhArray (const float* in, float* out, size_t count) noexcept
{
    overArray<Ops> (in, out, count, TanhCurve<Ops> {});
}

template <typename Ops>
void saturateArray (const float* in, float* out, size_t count, float gain) noexcept
{
    overArray<Ops> (in, out, count, SaturationCurve<Ops> { Ops::set (gain) });
}
} // namespace marvok::dsp::tanhdetail
