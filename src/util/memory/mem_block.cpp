/*
 * Carves zero-filled, word-rounded records out of chained blocks taken from memCalloc and freed
 * together. mem_block_alloc bumps nextFree in the newest block; when that block is full, it swaps
 * a fresh block's header into the arena address, so callers keep one pointer. mem_destroy_block
 * walks next from that address and frees every block.
 */
#include "util/memory/mem_block.h"

#include <climits>

#include "util/memory/mem.h"

namespace {

constexpr int kSmall = 32;
constexpr int kMedium = 256;
constexpr int kLarge = 1024;
constexpr int kWord = static_cast<int>(sizeof(void*));
constexpr int kHeader = static_cast<int>(sizeof(mem_block));

static_assert(sizeof(mem_block) % alignof(void*) == 0, "data areas must stay word-aligned");

mem_block* create(int kind, int size, const char* tag) {
  auto* b = static_cast<mem_block*>(memCalloc(kHeader + size, tag));
  b->kind = kind;
  b->next = nullptr;
  b->free = size;
  b->nextFree = reinterpret_cast<char*>(b + 1);
  return b;
}

}  // namespace

mem_block* mem_small_block_create() { return create(MEM_BLOCK_SMALL, kSmall, "mem_small_block_create"); }

mem_block* mem_medium_block_create() {
  return create(MEM_BLOCK_MEDIUM, kMedium, "mem_medium_block_create");
}

mem_block* mem_large_block_create() { return create(MEM_BLOCK_LARGE, kLarge, "mem_large_block_create"); }

mem_block* mem_large_block_create_size(int size) {
  return create(MEM_BLOCK_EXACT, size < 0 ? 0 : size, "mem_large_block_create");
}

void* mem_block_alloc(mem_block* arena, int size) {
  if (!arena) return nullptr;
  if (size < 0) size = 0;
  if (size > INT_MAX - kHeader - kWord) return nullptr;
  // Always adds between 1 and kWord bytes: with 8-byte words, 10 becomes 16 and 16 becomes 24,
  // leaving the spare zero byte; the check above keeps this sum from overflowing.
  size += kWord - size % kWord;
  if (arena->free < size) {
    mem_block* fresh;
    // Only a small arena steps up to medium; a medium or large arena that overflows gets a
    // 1024-byte block, or an exact block when the rounded size is above 1024.
    if (arena->kind == MEM_BLOCK_SMALL && size <= kMedium)
      fresh = mem_medium_block_create();
    else if (size > kLarge)
      fresh = mem_large_block_create_size(size);
    else
      fresh = mem_large_block_create();
    // The arena's address keeps describing the newest block: the fresh
    // block's memory takes over the old header and links behind it.
    mem_block old = *arena;
    *arena = *fresh;
    *fresh = old;
    arena->next = fresh;
  }
  char* p = arena->nextFree;
  arena->nextFree += size;
  arena->free -= size;
  return p;
}

int mem_destroy_block(mem_block** arena) {
  if (!arena || !*arena) return 1;
  for (mem_block* b = *arena; b;) {
    mem_block* older = b->next;
    memFree(b, "mem_destroy_block");
    b = older;
  }
  *arena = nullptr;
  return 0;
}
