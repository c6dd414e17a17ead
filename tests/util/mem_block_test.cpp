#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "util/memory/mem_block.h"

namespace {

constexpr int kWord = static_cast<int>(sizeof(void*));

char* take(mem_block* arena, int size) { return static_cast<char*>(mem_block_alloc(arena, size)); }

TEST(MemBlock, SmallRequestsFillTheFirstBlockThenMoveToMedium) {
  mem_block* arena = mem_small_block_create();
  mem_block* const handle = arena;
  EXPECT_EQ(arena->kind, MEM_BLOCK_SMALL);
  EXPECT_EQ(arena->free, 32);
  // Every request gains at least one spare byte and stays word-aligned: a
  // 1-byte and a word-size request both take one word here.
  char* a = take(arena, 1);
  char* b = take(arena, kWord);
  EXPECT_EQ(b - a, kWord);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % alignof(void*), 0u);
  char* c = take(arena, 4);  // a multiple of 4 gains 4 bytes: 8 either way
  EXPECT_EQ(c - b, 2 * kWord);  // a whole word gains a word
  EXPECT_EQ(arena->free, 32 - 3 * kWord - 8);
  mem_block* fresh = mem_small_block_create();
  for (int i = 0; i < 4; ++i) take(fresh, 4);  // 4 x 4 bytes: 32 bytes in all
  EXPECT_EQ(fresh->kind, MEM_BLOCK_SMALL);
  EXPECT_EQ(fresh->free, 0);
  mem_block* const freshHandle = fresh;
  char* fifth = take(fresh, 4);  // 40 bytes in all
  EXPECT_EQ(fresh, freshHandle);  // the handle stays
  EXPECT_EQ(fresh->kind, MEM_BLOCK_MEDIUM);
  EXPECT_EQ(fresh->free, 256 - 8);
  ASSERT_NE(fresh->next, nullptr);
  EXPECT_EQ(fresh->next->kind, MEM_BLOCK_SMALL);
  EXPECT_EQ(fresh->next->next, nullptr);
  EXPECT_EQ(fifth[0], 0);
  EXPECT_EQ(mem_destroy_block(&fresh), 0);
  EXPECT_EQ(fresh, nullptr);
  EXPECT_EQ(arena, handle);
  EXPECT_EQ(mem_destroy_block(&arena), 0);
  EXPECT_EQ(mem_destroy_block(&arena), 1);
  EXPECT_EQ(mem_block_alloc(nullptr, 4), nullptr);
}

struct GrowCase {
  const char* name;
  int first;       // request that fills or starts the head block (0: none)
  int request;
  int kind;        // kind of the new head block
  int dataBytes;   // its data size (exact blocks: the rounded request)
};

TEST(MemBlock, WhichBlockANewRequestGets) {
  const GrowCase cases[] = {
      // From a small block: medium up to 256 bytes after rounding.
      {"small, fits medium", 0, 256 - kWord, MEM_BLOCK_MEDIUM, 256},
      {"small, over medium", 0, 256, MEM_BLOCK_LARGE, 1024},
      {"small, over large", 0, 2000, MEM_BLOCK_EXACT, 2000 + kWord},
      // From a medium block (reached by a first request): large or exact.
      {"medium, small request", 200, 100, MEM_BLOCK_LARGE, 1024},
      {"medium, huge request", 200, 1500, MEM_BLOCK_EXACT, 1500 + 4},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    mem_block* arena = mem_small_block_create();
    if (tc.first) {
      take(arena, tc.first);
      ASSERT_EQ(arena->kind, MEM_BLOCK_MEDIUM);
    }
    char* p = take(arena, tc.request);
    int rounded = tc.request + kWord - tc.request % kWord;
    EXPECT_EQ(arena->kind, tc.kind);
    // An exact block holds just the rounded request.
    EXPECT_EQ(arena->free, tc.kind == MEM_BLOCK_EXACT ? 0 : tc.dataBytes - rounded);
    // The whole request is usable and zero-filled.
    for (int i = 0; i < rounded; ++i) ASSERT_EQ(p[i], 0);
    std::memset(p, 'x', static_cast<size_t>(tc.request));
    mem_destroy_block(&arena);
  }
}

TEST(MemBlock, ManyRecordsFreedInOneGo) {
  mem_block* arena = mem_large_block_create();
  EXPECT_EQ(arena->kind, MEM_BLOCK_LARGE);
  void* prev = nullptr;
  for (int i = 0; i < 5000; ++i) {
    auto** rec = static_cast<void**>(mem_block_alloc(arena, 3 * static_cast<int>(sizeof(void*))));
    rec[0] = prev;  // pointer fields must be aligned
    prev = rec;
  }
  int n = 0;
  for (void* p = prev; p; p = *static_cast<void**>(p)) ++n;
  EXPECT_EQ(n, 5000);
  mem_block* exact = mem_large_block_create_size(10);
  EXPECT_EQ(exact->kind, MEM_BLOCK_EXACT);
  EXPECT_EQ(exact->free, 10);
  mem_destroy_block(&exact);
  mem_destroy_block(&arena);
}

}  // namespace
