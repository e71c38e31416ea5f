/*
 * Counts heap allocations and frees on each thread while an AllocationCounter lives. The
 * constructor zeroes two thread-local counters and arms counting, and the destructor disarms it.
 * Outside sanitized builds the global operator new/delete forms, and on glibc the malloc family,
 * call noteAllocation or noteFree before forwarding to the underlying allocator. All state is
 * thread_local, so other threads' allocations never count. A second counter on the same thread
 * zeroes the first's counts, and its destructor disarms both.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
    // Constant-initialised, so they are usable by allocations made before main().
    thread_local bool armed = false;
    thread_local long long allocationCount = 0;
    thread_local long long freeCount = 0;

    [[maybe_unused]] inline void noteAllocation() noexcept
    {
        // Allocations made while no counter is armed on this thread are ignored.
        if (armed)
            ++allocationCount;
    }

    [[maybe_unused]] inline void noteFree (void* p) noexcept
    {
        // Freeing a null pointer does nothing, so it is not counted as a free.
        if (armed && p != nullptr)
            ++freeCount;
    }
} // namespace

AllocationCounter::AllocationCounter() noexcept
{
    // The counts are reset before arming, so counts left by an earlier counter on this thread do
    // not carry over.
    allocationCount = 0;
    freeCount = 0;
    armed = true;
}

AllocationCounter::~AllocationCounter() { armed = false; }

long long AllocationCounter::allocations() const noexcept { return allocationCount; }
long long AllocationCounter::frees() const noexcept { return freeCount; }

#if ! ORVAN_SANITIZED_BUILD

 #if defined(__GLIBC__)
// glibc lets a program replace malloc as long as the whole family stays consistent: every
// replacement forwards to glibc's own allocator, so pointers from any entry point can be freed.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);

    void* malloc (size_t size)
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, size_t size)
    {
        // Each realloc counts as one allocation, even when it resizes an existing block, and no
        // free is counted for the old block.
        noteAllocation();
        return __libc_realloc (p, size);
    }

    void free (void* p)
    {
        noteFree (p);
        __libc_free (p);
    }

    void* memalign (size_t alignment, size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        // The alignment must be a power of two and a multiple of the pointer size. On 64-bit, 24
        // passes the first test but fails the second (24 & 23 = 16), so it is rejected without
        // being counted.
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return 22; // EINVAL

        noteAllocation();
        *result = __libc_memalign (alignment, size);
        // A null result is still success when size is 0.
        return *result != nullptr || size == 0 ? 0 : 12; // ENOMEM
    }
}

namespace
{
    // Zero-byte requests become one byte, so operator new(0) still gets a real, distinct block.
    void* rawAllocate (size_t size) noexcept { return __libc_malloc (size == 0 ? 1 : size); }
    void* rawAllocateAligned (size_t size, size_t alignment) noexcept { return __libc_memalign (alignment, size == 0 ? 1 : size); }
    void rawFree (void* p) noexcept { __libc_free (p); }
} // namespace
 #else
namespace
{
    void* rawAllocate (size_t size) noexcept { return std::malloc (size == 0 ? 1 : size); }
    void* rawAllocateAligned (size_t size, size_t alignment) noexcept
    {
        // This rounds size up to a multiple of alignment for std::aligned_alloc. For example, size
        // 10 with alignment 16 becomes 16, and size 0 gives 0 and falls back to one alignment.
        const size_t rounded = (size + alignment - 1) / alignment * alignment;
        return std::aligned_alloc (alignment, rounded == 0 ? alignment : rounded);
    }
    void rawFree (void* p) noexcept { std::free (p); }
} // namespace
 #endif

namespace
{
    void* allocateOrThrow (size_t size)
    {
        noteAllocation();
        // The allocation is noted before the attempt, so a failed request that throws bad_alloc is
        // still counted.
        if (auto* p = rawAllocate (size))
            return p;
        throw std::bad_alloc();
    }

    void* allocateAlignedOrThrow (size_t size, std::align_val_t alignment)
    {
        noteAllocation();
        if (auto* p = rawAllocateAligned (size, (size_t) alignment))
            return p;
        throw std::bad_alloc();
    }

    void release (void* p) noexcept
    {
        noteFree (p);
        rawFree (p);
    }
} // namespace

void* operator new (size_t size) { return allocateOrThrow (size); }
void* operator new[] (size_t size) { return allocateOrThrow (size); }
// The nothrow forms count the request and return the raw result, which may be null, instead of
// throwing.
void* operator new (size_t size, const std::nothrow_t&) noexcept { noteAllocation(); return rawAllocate (size); }
void* operator new[] (size_t size, const std::nothrow_t&) noexcept { noteAllocation(); return rawAllocate (size); }
void* operator new (size_t size, std::align_val_t a) { return allocateAlignedOrThrow (size, a); }
void* operator new[] (size_t size, std::align_val_t a) { return allocateAlignedOrThrow (size, a); }
void* operator new (size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { noteAllocation(); return rawAllocateAligned (size, (size_t) a); }
void* operator new[] (size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { noteAllocation(); return rawAllocateAligned (size, (size_t) a); }

// Every delete form ignores its size and alignment arguments and goes through release.
void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, size_t) noexcept { release (p); }
void operator delete[] (void* p, size_t) noexcept { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, size_t, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }

#endif
