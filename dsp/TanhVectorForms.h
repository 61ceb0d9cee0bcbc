#pragma once

#include <cstddef>

// The vector forms of tanh, each in a file of its own compiled for its instruction set.
namespace marvok::dsp::tanhdetail
{
void tanhSse2 (const float* in, float* out, size_t n) noexcept;
void tanhAvx2 (const float* in, float* out, size_t n) noexcept;
} // namespace marvok::dsp::tanhdetail
