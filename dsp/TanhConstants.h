#pragma once

#include <cstdint>

// fdlibm's constants for tanhf and its expm1f, shared by the scalar and the vector forms.
namespace marvok::dsp::tanhdetail
{
// ln2 split in a part exact in products with small integers and
// the rest, and the scaled coefficients of its rational approximation.
inline constexpr float ln2Hi = 6.9313812256e-01f;
inline constexpr float ln2Lo = 9.0580006145e-06f;
inline constexpr float invLn2 = 1.4426950216e+00f;
inline constexpr float q1 = -3.3333335072e-02f;
inline constexpr float q2 = 1.5873016091e-03f;
inline constexpr float q3 = -7.9365076090e-05f;
inline constexpr float q4 = 4.0082177293e-06f;
inline constexpr float q5 = -2.0109921195e-07f;

// Bit patterns of |x| that bound the cases.
inline constexpr std::uint32_t halfLn2Bits = 0x3eb17218; // 0.5 ln2
inline constexpr std::uint32_t threeHalvesLn2Bits = 0x3f851592; // 1.5 ln2
inline constexpr std::uint32_t expm1TinyBits = 0x33000000; // 2^-25
inline constexpr std::uint32_t tanhTinyBits = 0x24000000; // 2^-55
inline constexpr std::uint32_t oneBits = 0x3f800000;
inline constexpr std::uint32_t tanhSaturatedBits = 0x41b00000; // 22
inline constexpr std::uint32_t infinityBits = 0x7f800000;
} // namespace marvok::dsp::tanhdetail
