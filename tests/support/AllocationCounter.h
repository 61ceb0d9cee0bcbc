#pragma once

// Counts heap allocations made through operator new on the calling thread while a counter is
// armed. Every test binary links the replaced global operators, so any test can arm one around
// code that must not allocate (the audio callback). Other threads, such as the convolution's
// loader, are never counted.
namespace marvok::test
{
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter();

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

    // Allocations on this thread since construction.
    long allocations() const noexcept;

private:
    long startCount;
};
} // namespace marvok::test
