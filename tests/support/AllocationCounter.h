#pragma once

// Sanitizers bring their own allocator and interceptors: the counting hooks step aside there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define ORVAN_SANITIZED_BUILD 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  #define ORVAN_SANITIZED_BUILD 1
 #endif
#endif

#ifndef ORVAN_SANITIZED_BUILD
 #define ORVAN_SANITIZED_BUILD 0
#endif

/** Counts the heap allocations and frees made on the calling thread while it is alive.

    The test binary replaces the global operator new/delete and, on glibc, malloc and friends;
    they count only while a counter is armed on the current thread. Not nestable.
*/
class AllocationCounter
{
public:
    /** True when the hooks are compiled in (not in sanitizer builds). */
    static constexpr bool available = ORVAN_SANITIZED_BUILD == 0;

    AllocationCounter() noexcept;
    ~AllocationCounter();

    /** Allocations (new, malloc, calloc, realloc, aligned forms) since construction. */
    long long allocations() const noexcept;

    /** Frees (delete, free) since construction. */
    long long frees() const noexcept;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;
};
