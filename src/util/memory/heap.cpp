#include "util/memory/heap.h"

#if defined(__GLIBC__) && !defined(KW_SANITIZE)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>
#endif

void heapPreferLargePages(std::size_t bytes) {
#if defined(__GLIBC__) && !defined(KW_SANITIZE) && defined(MADV_HUGEPAGE)
  static bool done = false;
  if (done || bytes == 0) return;
  done = true;
  // Grow the heap by the whole reservation at once (the top pad), and keep
  // it when blocks are freed (the trim threshold): the advised range then
  // serves the run.
  if (mallopt(M_TOP_PAD, static_cast<int>(bytes)) != 1) return;
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(bytes * 2));
  auto* const before = static_cast<char*>(sbrk(0));
  // Small blocks come from the heap (large ones would be mapped apart):
  // take them until the heap has grown once.
  constexpr std::size_t kBlock = 64 * 1024;
  std::vector<void*> taken;
  while (static_cast<char*>(sbrk(0)) == before && taken.size() < 64) {
    void* block = std::malloc(kBlock);
    if (!block) break;
    taken.push_back(block);
  }
  for (void* block : taken) std::free(block);
  auto* const after = static_cast<char*>(sbrk(0));
  if (after <= before) return;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(before) + page - 1) & ~(page - 1);
  const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(after) & ~(page - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)bytes;
#endif
}
