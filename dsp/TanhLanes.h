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
template <typename Ops>
typename Ops::F tanhLanes (typename Ops::F x) noexcept
{
    using F = typename Ops::F;
    using I = typename Ops::I;
    const auto f = [] (float v) { return Ops::set (v); };
    const auto n = [] (std::uint32_t v) { return Ops::setInt ((int) v); };

    const I jx = Ops::bits (x);
    const I ix = Ops::andInt (jx, n (0x7fffffff));
    const I sign = Ops::andInt (jx, n (0x80000000));
    const F ax = Ops::fromBits (ix);

    // |x| >= 1 takes expm1(2|x|), below it expm1(-2|x|).
    const I upper = Ops::greater (ix, n (oneBits - 1));
    const F a = Ops::select (upper, Ops::add (ax, ax), Ops::mul (f (-2.0f), ax));
    const I ia = Ops::andInt (Ops::bits (a), n (0x7fffffff));

    // Argument reduction: a = k ln2 + r, with c the rounding error of r.
    const I rounded = Ops::truncate (Ops::add (Ops::mul (f (invLn2), a), Ops::select (upper, f (0.5f), f (-0.5f))));
    const I k = Ops::select (Ops::greater (ia, n (halfLn2Bits)),
                             Ops::select (Ops::greater (n (threeHalvesLn2Bits), ia), n (0xffffffff), rounded),
                             n (0));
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

    // expm1 in each of fdlibm's cases of k, then each lane's own.
    const I scale = Ops::shiftLeft23 (k);
    const F twoToMinusK = Ops::fromBits (Ops::shiftLeft23 (Ops::subInt (n (0x7f), k)));
    const F eMinusR = Ops::sub (e2, r);
    const F kZero = Ops::sub (r, Ops::sub (Ops::mul (r, e), hxs));
    const F kMinusOne = Ops::sub (Ops::mul (f (0.5f), Ops::sub (r, e2)), f (0.5f));
    const F kWide = Ops::sub (Ops::fromBits (Ops::addInt (Ops::bits (Ops::sub (f (1.0f), eMinusR)), scale)), f (1.0f));
    const F kLow = Ops::fromBits (Ops::addInt (Ops::bits (Ops::sub (Ops::sub (f (1.0f), twoToMinusK), eMinusR)), scale));
    const F kHigh =
        Ops::fromBits (Ops::addInt (Ops::bits (Ops::add (Ops::sub (r, Ops::add (e2, twoToMinusK)), f (1.0f))), scale));

    F em1 = kWide;
    em1 = Ops::select (Ops::andInt (Ops::greater (k, n (1)), Ops::greater (n (23), k)), kLow, em1);
    em1 = Ops::select (Ops::andInt (Ops::greater (k, n (22)), Ops::greater (n (57), k)), kHigh, em1);
    em1 = Ops::select (Ops::equal (k, n (0)), kZero, em1);
    em1 = Ops::select (Ops::equal (k, n (0xffffffff)), kMinusOne, em1);
    em1 = Ops::select (Ops::greater (n (expm1TinyBits), ia), a, em1);

    // tanh = 1 - 2 / (expm1(2|x|) + 2) above 1, -expm1(-2|x|) / (expm1(-2|x|) + 2) below, signed.
    const F quotient = Ops::div (Ops::select (upper, f (2.0f), Ops::xorBits (em1, n (0x80000000))), Ops::add (em1, f (2.0f)));
    F z = Ops::select (upper, Ops::sub (f (1.0f), quotient), quotient);
    z = Ops::select (Ops::greater (ix, n (tanhSaturatedBits - 1)), f (1.0f), z);
    z = Ops::xorBits (z, sign);

    const F nonFinite = Ops::add (Ops::div (f (1.0f), x), Ops::xorBits (f (1.0f), sign));
    z = Ops::select (Ops::greater (ix, n (infinityBits - 1)), nonFinite, z);
    const F tiny = Ops::mul (x, Ops::add (f (1.0f), x));
    return Ops::select (Ops::greater (n (tanhTinyBits), ix), tiny, z);
}

// The chain's asymmetric curve on each lane: y = x * gain, then tanh(y * 1.08) where x >= 0 and
// tanh(y * 0.94) * 0.9 elsewhere, the sign tested on x.
template <typename Ops>
typename Ops::F saturateLanes (typename Ops::F x, typename Ops::F gain) noexcept
{
    const auto y = Ops::mul (x, gain);
    const auto positive = Ops::notBelowZero (x);
    const auto t = tanhLanes<Ops> (Ops::select (positive, Ops::mul (y, Ops::set (1.08f)), Ops::mul (y, Ops::set (0.94f))));
    return Ops::select (positive, t, Ops::mul (t, Ops::set (0.9f)));
}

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
