/*
 * Reads the counters printed by Block_Stats before and after each step to check the Block pool
 * allocator. Small requests are carved, four-byte aligned, from one chunk until its rest falls
 * below the second constructor argument. At that point the chunk closes and the rest counts as
 * waste. A request larger than the chunk size gets a chunk of its own and leaves the open one
 * alone, and the string and zeroing helpers are checked on their edge cases.
 */
#include "util/memory/block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

namespace {

// The counters of Block_Stats as name -> value ("bl" made, "bl/" destroyed).
std::map<std::string, long> stats() {
  testing::internal::CaptureStdout();
  Block_Stats();
  std::string line = testing::internal::GetCapturedStdout();
  std::map<std::string, long> m;
  long blMade, blGone, chMade, chFreed, sp, cl, alloc, wo, wc;
  // The pattern must match the printed line word for word; any change to Block_Stats's wording
  // leaves fewer than 9 fields, and the next check prints the line.
  int n = std::sscanf(line.c_str(), "BLOCK: bl=%ld/%ld ch=%ld/%ld sp=%ld cl=%ld alloc=%ld waste o=%ld c=%ld\n",
                      &blMade, &blGone, &chMade, &chFreed, &sp, &cl, &alloc, &wo, &wc);
  EXPECT_EQ(n, 9) << line;
  m["bl"] = blMade;
  m["bl/"] = blGone;
  m["ch"] = chMade;
  m["ch/"] = chFreed;
  m["sp"] = sp;
  m["cl"] = cl;
  m["alloc"] = alloc;
  m["o"] = wo;
  m["c"] = wc;
  return m;
}

long delta(const std::map<std::string, long>& before, const std::map<std::string, long>& after,
           const char* key) {
  // at throws for a key that stats did not fill, so a misspelled key ends the test instead of
  // reading as 0.
  return after.at(key) - before.at(key);
}

TEST(Block, SmallRequestsFillAChunkUntilTheThreshold) {
  auto before = stats();
  {
    Block pool(1024, 15);
    char* first = static_cast<char*>(pool.alloc(1));
    char* prev = first;
    for (int i = 2; i <= 252; ++i) {
      char* p = static_cast<char*>(pool.alloc(1));
      // Each 1-byte request advances by 4, so after 252 requests 1008 of the 1024 bytes are used
      // and 16 remain.
      EXPECT_EQ(p - prev, 4);  // 1 byte takes 4
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 4, 0u);
      prev = p;
    }
    auto mid = stats();
    EXPECT_EQ(delta(before, mid, "cl"), 0);  // rest 16: still open
    char* p253 = static_cast<char*>(pool.alloc(1));
    EXPECT_EQ(p253 - first, 252 * 4);
    auto closed = stats();
    // With threshold 15, a rest of 16 kept the chunk open; the 253rd request leaves 12, which
    // closes it and counts 12 bytes as waste.
    EXPECT_EQ(delta(before, closed, "cl"), 1);  // rest 12: closed
    EXPECT_EQ(delta(before, closed, "o"), 12);
    EXPECT_EQ(delta(before, closed, "ch"), 1);

    // The next request opens a new chunk.
    char* next = static_cast<char*>(pool.alloc(4));
    EXPECT_TRUE(next < first || next >= first + 1024);
    auto opened = stats();
    EXPECT_EQ(delta(before, opened, "ch"), 2);
    // This counter sums the requested sizes, 253 single bytes plus 4, not the rounded space they
    // took.
    EXPECT_EQ(delta(before, opened, "alloc"), 253 + 4);
  }
  auto after = stats();
  EXPECT_EQ(delta(before, after, "bl"), 1);
  EXPECT_EQ(delta(before, after, "bl/"), 1);
  EXPECT_EQ(delta(before, after, "ch/"), 2);
  // Destroying the pool counts the open chunk's unused bytes as closing waste; 1016 means the
  // 4-byte request took 8 bytes.
  EXPECT_EQ(delta(before, after, "c"), 1024 - 8);  // the open chunk's rest
}

TEST(Block, OversizedRequestGetsItsOwnChunk) {
  Block pool(1024, 15);
  char* a = static_cast<char*>(pool.alloc(10));
  auto before = stats();
  char* big = static_cast<char*>(pool.alloc(2000));
  std::memset(big, 'x', 2000);
  auto after = stats();
  EXPECT_EQ(delta(before, after, "sp"), 1);
  EXPECT_EQ(delta(before, after, "ch"), 1);
  // The open chunk is untouched: the next small request follows the first.
  char* b = static_cast<char*>(pool.alloc(10));
  // A 10-byte request takes 12 bytes, and the 2000-byte chunk in between did not move the open
  // chunk's position.
  EXPECT_EQ(b - a, 12);
  EXPECT_EQ(pool.alloc(0), nullptr);
  EXPECT_EQ(pool.alloc(-3), nullptr);
}

TEST(Block, StringCopies) {
  Block pool(64, 4);
  EXPECT_STREQ(pool.strdup("hello"), "hello");
  EXPECT_STREQ(pool.strndup("hello", 3), "hel");
  EXPECT_STREQ(pool.strndup("hi", 10), "hi");
  EXPECT_EQ(pool.strndup(nullptr, 3), nullptr);
  EXPECT_EQ(pool.strndup("x", 0), nullptr);
  char* e1 = pool.strdup("");
  char* e2 = pool.strdup(nullptr);
  EXPECT_STREQ(e1, "");
  EXPECT_STREQ(e2, "");
  EXPECT_NE(e1, e2);
  unsigned char* z = static_cast<unsigned char*>(pool.calloc(40));
  for (int i = 0; i < 40; ++i) EXPECT_EQ(z[i], 0);
  // A text longer than the chunk size still comes back whole.
  std::string longText(300, 'q');
  EXPECT_EQ(std::string(pool.strdup(longText.c_str())), longText);
}

}  // namespace
