// The allocator's own pool, behind util/mem.h when mem:allocsys is off.
//
// Blocks are an 8-byte header (marker, requested size) and the caller's data,
// taken in units of 16 bytes from 64 KB chunks through 256 exact-size free
// lists; requests of more than 256 units come straight from malloc. Chunks
// are never given back. Double frees, frees of foreign or corrupted blocks
// and reallocations of freed blocks print a "Fatal Error: ..." line on
// standard output and end the process through sysFatal.
//
// Only the mem module calls these; other modules use memAlloc/memFree.
#pragma once

#include <cstddef>
#include <cstdio>

// SYSMEM_ASAN: built with AddressSanitizer (gcc defines __SANITIZE_ADDRESS__,
// clang answers __has_feature).
#if defined(__SANITIZE_ADDRESS__)
#define SYSMEM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SYSMEM_ASAN 1
#endif
#endif

#if defined(SYSMEM_ASAN)
#include <sanitizer/asan_interface.h>
#endif

// In the sanitizer build (KW_SANITIZE) the pool marks memory that no caller
// owns (free blocks, uncarved chunk space, headers, guard bands, the slack
// behind a block's requested size) as poisoned, so that AddressSanitizer
// reports out-of-bounds accesses and use after free on pool blocks just as on
// malloc blocks. Elsewhere these do nothing.
inline void sysmemPoison(const volatile void* p, std::size_t n) {
#if defined(SYSMEM_ASAN)
  __asan_poison_memory_region(p, n);
#else
  (void)p;
  (void)n;
#endif
}

inline void sysmemUnpoison(const volatile void* p, std::size_t n) {
#if defined(SYSMEM_ASAN)
  __asan_unpoison_memory_region(p, n);
#else
  (void)p;
  (void)n;
#endif
}

// Caller's address of a new block of size bytes; NULL when malloc refuses
// memory or the size is negative.
void* sysmemAlloc(int size);

// Releases a block. A block the pool did not hand out is given to free()
// when lenient is set, else reported as unallocated or corrupted.
void sysmemFree(void* block, bool lenient);

// Resizes a block in place when its unit count stays the same, else moves
// it; NULL when malloc refuses memory.
void* sysmemRealloc(void* block, int size);

// Prints the statistics line on standard output.
void sysmemStats();

// The trace file shared by the mem and sysmem traces (NULL while none is
// open). sysmemOpenTrace opens it once, as "log.txt" when the mem module has
// passed on its mem:stdlog flag, else under a name read from standard input
// after the prompt "Output File for <who>? "; a file that cannot be opened is
// fatal.
FILE* sysmemTraceFile();
void sysmemStdlogSet(bool stdlog);
void sysmemOpenTrace(const char* who);

// Forgets the pool: frees its chunks, the large blocks it handed out and
// closes the trace file, so that the next use starts afresh and binds its
// flags again. Every block handed out before becomes invalid. For tests only.
void sysmemResetForTest();
