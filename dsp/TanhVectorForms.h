#pragma once

#include <cstddef>

// The vector forms of tanh and of the saturation curve, each in a file of its own compiled for its instruction set.
namespace marvok::dsp::tanhdetail
{
void tanhSse2 (const float* in, float* out, size_t n) noexcept;
void tanhAvx2 (const float* in, float* out, size_t n) noexcept;
void tanhAvx512 (const float* in, float* out, size_t n) noexcept;
void saturateSse2 (const float* in, float* out, size_t n, float gain) noexcept;
void saturateAvx2 (const float* in, float* out, size_t n, float gain) noexcept;
void saturateAvx512 (const float* in, float* out, size_t n, float gain) noexcept;
} // namespace marvok::dsp::tanhdetail
