/*
 * Counts the allocations a thread makes through operator new while a ScopedAllocationCounter is
 * alive on it. Each replaced new goes through allocate or allocateAligned, which note the request
 * before taking memory from the C library; the deletes give it back uncounted. A counter remembers
 * the thread's running total when it starts and reports the difference. Because that state belongs
 * to the thread, a counter must be created, read and destroyed on the same one.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined(_WIN32)
#include <malloc.h>
#endif

// Replacements of every form of the global operators new and delete. They forward to malloc,
// aligned_alloc (_aligned_malloc on Windows) and free, and count on the calling thread while a counter is armed. The
// counters are plain thread-locals of trivial type, so touching them never allocates.
namespace
{
// A depth and not a flag, so counters can nest: when an inner one ends, 2 drops to 1 and the outer
// keeps counting.
thread_local int armedDepth = 0;
// A running total that is not reset, since live counters hold their starting points in it.
thread_local long armedAllocations = 0;

void noteAllocation() noexcept
{
    if (armedDepth > 0)
        ++armedAllocations;
}

void* allocate (std::size_t size)
{
    // Noted before malloc is tried, so a failed request counts too.
    noteAllocation();
    // malloc may return null for zero bytes, but operator new must not, so 0 becomes 1.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    noteAllocation();
    const auto align = static_cast<std::size_t> (alignment);
    // Rounds up to a multiple of the alignment, as aligned_alloc may require: 100 bytes at 64
    // become 128, and 0 becomes 64.
    const std::size_t rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
#if defined(_WIN32)
    // Windows' C library has no aligned_alloc; its aligned blocks go back through _aligned_free.
    if (void* p = _aligned_malloc (rounded, align))
#else
    if (void* p = std::aligned_alloc (align, rounded))
#endif
        return p;
    throw std::bad_alloc();
}

// Must take the same platform branch as allocateAligned, because each block has to go back to the
// family it came from.
void releaseAligned (void* p) noexcept
{
#if defined(_WIN32)
    _aligned_free (p);
#else
    std::free (p);
#endif
}

template <typename Allocator, typename... Args>
void* allocateNoThrow (Allocator allocator, Args... args) noexcept
{
    // The nothrow forms report failure as null, so bad_alloc must not leave this noexcept
    // function.
    try
    {
        return allocator (args...);
    }
    catch (...)
    {
        return nullptr;
    }
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocateNoThrow (allocate, size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocateNoThrow (allocate, size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocateNoThrow (allocateAligned, size, a);
}
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocateNoThrow (allocateAligned, size, a);
}

void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
// The aligned forms pair with the aligned news, so they must not call free directly as the plain
// ones do.
void operator delete (void* p, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { releaseAligned (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { releaseAligned (p); }

namespace marvok::test
{
// The total is read before the depth rises. If it was 5 here and is 8 later, allocations() gives
// 3, including those made under nested counters.
ScopedAllocationCounter::ScopedAllocationCounter() noexcept : startCount (armedAllocations) { ++armedDepth; }

ScopedAllocationCounter::~ScopedAllocationCounter() { --armedDepth; }

long ScopedAllocationCounter::allocations() const noexcept { return armedAllocations - startCount; }
} // namespace marvok::test
