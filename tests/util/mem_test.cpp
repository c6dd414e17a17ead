/*
 * Tests the memory layer in two ways: the default C library heap back end runs directly in this
 * process, while the pool, verify, trace and sanitizer cases each run in a child started by
 * runChild, so that a fatal stop or a changed global setting never reaches the test runner. Each
 * child first calls startWith, which resets the debug settings, applies its mem: and sysmem:
 * settings and restarts the allocator. Children report by printing to standard output or by
 * writing a log file into the TempDir they are given. The parent compares that text with expected
 * lines, rebuilding addresses with hexOf where the log names blocks.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "util/child_process.h"
#include "util/system/debug.h"
#include "util/memory/mem.h"
#include "util/memory/sysmem.h"

namespace {

// Address as the allocator prints it.
std::string hexOf(const void* p) {
  // Thirty-two characters hold any 64-bit address in hex with room to spare; %lX gives uppercase
  // digits with no 0x prefix, which is the form the expected log and trace lines put after their
  // "x".
  char text[32];
  std::snprintf(text, sizeof text, "%lX", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p)));
  return text;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// ---- default back end (C library heap), in this process ----

TEST(Mem, EmptyRequestsAndReallocation) {
  // A zero-byte request gives null rather than an empty block, whether plain, zeroed or copying.
  EXPECT_EQ(memAlloc(0, "test"), nullptr);
  EXPECT_EQ(memCalloc(0, "test"), nullptr);
  EXPECT_EQ(memCopy("abc", 0, "test"), nullptr);
  // A null pointer makes memRealloc a fresh allocation; 4 bytes hold "abc" and its terminator.
  auto* p = static_cast<char*>(memRealloc(nullptr, 4, "test"));
  ASSERT_NE(p, nullptr);
  std::memcpy(p, "abc", 4);
  // Growing to 4000 bytes keeps the first bytes, so the string reads back whether or not the block
  // moved.
  p = static_cast<char*>(memRealloc(p, 4000, "test"));
  EXPECT_STREQ(p, "abc");
  EXPECT_EQ(memRealloc(p, 0, "test"), nullptr);  // freed: ASan would see a leak otherwise
  // Both free calls accept null without a message or a stop.
  memFree(nullptr, "test");
  memFreeAny(nullptr, "test");
}

TEST(Mem, CopiesAndTexts) {
  // All 64 bytes must read zero, not just the first.
  auto* zero = static_cast<unsigned char*>(memCalloc(64, "test"));
  for (int i = 0; i < 64; ++i) ASSERT_EQ(zero[i], 0);
  memFree(zero, "test");

  // A length of 6 copies the terminator too, so the copy is a usable C string.
  char* copy = static_cast<char*>(memCopy("hello", 6, "test"));
  EXPECT_STREQ(copy, "hello");
  memFree(copy, "test");

  // A null source gives null from both string copies instead of a fault.
  EXPECT_EQ(memString(nullptr, "test"), nullptr);
  EXPECT_EQ(memStringN(nullptr, 3, "test"), nullptr);
  // memStringN copies at most the count and terminates: 3 of "abcdef" gives "abc", while a count
  // of 5 on "ab" stops at the source's own terminator.
  char* n = memStringN("abcdef", 3, "test");
  EXPECT_STREQ(n, "abc");
  memFree(n, "test");
  char* shortText = memStringN("ab", 5, "test");
  EXPECT_STREQ(shortText, "ab");
  memFree(shortText, "test");

  char* s = memString("grow", "test");
  s = memStringRealloc(s, "a longer text than before", "test");
  EXPECT_STREQ(s, "a longer text than before");
  // "a longer " is 9 characters, so the new text lies inside the block being replaced; the test
  // expects it to come through intact all the same.
  s = memStringRealloc(s, s + 9, "test");  // a text inside the block itself
  EXPECT_STREQ(s, "text than before");
  // A null text frees the old block and yields null.
  EXPECT_EQ(memStringRealloc(s, nullptr, "test"), nullptr);  // frees
  // With a null old block, memStringRealloc acts as a plain string copy.
  char* fresh = memStringRealloc(nullptr, "new", "test");
  EXPECT_STREQ(fresh, "new");
  memFreeAny(fresh, "test");
}

TEST(Mem, NumbersAsTexts) {
  // memInt returns a newly allocated cell holding the value, freed like any other block.
  int* cell = memInt(-7, "test");
  EXPECT_EQ(*cell, -7);
  memFree(cell, "test");
  struct Case {
    char* text;
    const char* expected;
  } cases[] = {
      {memLong(-12345, "test"), "-12345"},
      {memLong(LONG_MIN, "test"), "-9223372036854775808"},
      {memULong(ULONG_MAX, "test"), "18446744073709551615"},
      {memFloat(3.14159, 2, "test"), "3.14"},
      // Far longer than any fixed buffer a caller might expect.
      {memFloat(1e300, 2, "test"), nullptr},
  };
  // A null expected text marks the 1e300 case, checked by length and leading digits instead of the
  // full text.
  for (Case& c : cases) {
    if (c.expected) {
      EXPECT_STREQ(c.text, c.expected);
    } else {
      // 1e300 has 301 integer digits; with the point and two decimals the text is 304 characters.
      EXPECT_EQ(std::strlen(c.text), 304u);
      EXPECT_EQ(std::string(c.text).substr(0, 2), "10");
    }
    memFree(c.text, "test");
  }
}

TEST(Mem, PlainMemoryHelpers) {
  char a[8] = "abcdefg";
  // Only the first 3 bytes are cleared: index 2 becomes zero while 'd' at index 3 stays.
  memZero(a, 3);
  EXPECT_EQ(a[2], 0);
  EXPECT_EQ(a[3], 'd');
  // A null target with a nonzero count is accepted and changes nothing.
  memZero(nullptr, 3);
  // Only the first n bytes count: "abc" and "abd" differ in the third byte, so a count of 2
  // compares equal.
  EXPECT_LT(memCompare("abc", "abd", 3), 0);
  EXPECT_EQ(memCompare("abc", "abd", 2), 0);
  char b[] = "123456";
  // Overlapping ranges copy as if through a temporary: "1234" moved one place right over "123456"
  // gives "1" + "1234" + "6".
  memMove(b + 1, b, 4);  // overlapping
  EXPECT_STREQ(b, "112346");
  // A null on either side, or a zero count, leaves the buffer as it was, as the final check shows.
  memMove(nullptr, b, 3);
  memMove(b, nullptr, 3);
  memMove(b, "zz", 0);
  EXPECT_STREQ(b, "112346");
}

// ---- pool and verify modes, each in a child process ----

// Starts the allocator afresh with the given mem:/sysmem: settings, as if
// they had come from the command line before the first allocation.
void startWith(std::initializer_list<const char*> settings) {
  // Clears settings left over from earlier in the process, so each child starts from the defaults.
  debugReset();
  for (const char* s : settings) debugApplySetting(s);
  // Comes after the settings so that the restarted allocator sees all of them.
  memResetForTest();
}

// Stats line after a sequence of pool calls.
TEST(MemPool, StatisticsCountPoolActivity) {
  // The stats counters and pool state stay in the child, so each test starts from zero.
  ChildResult r = runChild([] {
    startWith({"mem:stats"});  // also switches the C library heap off
    void* a = memAlloc(100, "t");
    void* b = memAlloc(50, "t");
    char* l = memLong(-12345, "t");  // 7 bytes: sign, 5 digits, NUL
    memFree(b, "t");
    a = memRealloc(a, 110, "t");  // same 8 units: in place
    a = memRealloc(a, 300, "t");  // moves: one reallocation; both blocks live for a moment
    // Live bytes: 100 + 50 + 7 = 157, less the 50 freed is 107, growing in place to 110 gives 117,
    // and the move adds 300 while the old 110 is still live, hence the peak MA=417; once the old
    // block goes, CA is 300 + 7 = 307 across two active blocks.
    memStats();
    memFree(a, "t");
    memFree(l, "t");
    // After both frees CA drops to 0 and CurAct to 0, while A, R, MA and MaxAct keep their totals
    // and peaks.
    memStats();
  });
  ASSERT_TRUE(r.exited(0)) << r.output;
  EXPECT_EQ(r.output,
            "MEM: A=3 F=1 R=2  MA=417 CA=307  CurAct=2  MaxAct=3\n"
            "MEM: A=3 F=3 R=2  MA=417 CA=0  CurAct=0  MaxAct=3\n");
}

TEST(MemPool, CommandLineSwitchesStatisticsOn) {
  ChildResult r = runChild([] {
    debugReset();
    // debugParseArgs must take both "-DEBUG" and the setting after it out of argv, leaving the
    // program name and the file.
    char prog[] = "kenc", opt[] = "-DEBUG", setting[] = "mem:stats", file[] = "db.kdc";
    char* argv[] = {prog, opt, setting, file, nullptr};
    int argc = 4;
    debugParseArgs(&argc, argv);
    // The parse comes before the restart, so the allocator starts with stats on.
    memResetForTest();
    memFree(memAlloc(8, "t"), "t");
    memStats();
    // argc falls from 4 to 2 and the remaining entries close up, as the expected "kenc db.kdc"
    // shows.
    std::printf("argc=%d %s %s\n", argc, argv[0], argv[1]);
  });
  EXPECT_TRUE(r.exited(0));
  EXPECT_EQ(r.output, "MEM: A=1 F=1 R=0  MA=8 CA=0  CurAct=0  MaxAct=1\nargc=2 kenc db.kdc\n");
}

TEST(MemPool, StatsLineOnlyUnderTheFlag) {
  ChildResult r = runChild([] {
    // With the pool in use but no mem:stats, memStats prints nothing at all.
    startWith({"mem:allocsys=off"});
    memFree(memAlloc(8, "t"), "t");
    memStats();
  });
  EXPECT_TRUE(r.exited(0));
  EXPECT_EQ(r.output, "");
}

TEST(MemPool, ExactSizeListsAndLargeBlocks) {
  // With mem:stdlog the child's log is read back from log.txt in this directory.
  TempDir dir;
  ChildResult r = runChild(
      [] {
        // sysmem:trace makes the back end log each system allocation and each move through the
        // free lists.
        startWith({"mem:allocsys=off", "mem:stdlog", "sysmem:trace"});
        // A block holds the request plus an 8-byte header in 16-byte units: 4088 + 8 = 4096 bytes
        // is 256 units, while 4089 needs 257, which the log shows as a 4112-byte system
        // allocation.
        void* a = memAlloc(4088, "t");  // 256 units: the largest listed size
        memFree(a, "t");
        void* b = memAlloc(4088, "t");
        void* c = memAlloc(4089, "t");  // 257 units: straight from malloc
        memFree(c, "t");
        void* d = memAlloc(10, "t");  // 2 units
        memFree(d, "t");
        void* e = memAlloc(20, "t");  // also 2 units: the same block
        // The log names each block by its start, 8 bytes before the returned pointer, so the child
        // prints those addresses for the parent to rebuild the expected lines.
        std::printf("%d %d %s %s %s\n", a == b, d == e, hexOf(static_cast<char*>(a) - 8).c_str(),
                    hexOf(static_cast<char*>(c) - 8).c_str(), hexOf(static_cast<char*>(d) - 8).c_str());
        memFree(b, "t");
        memFree(e, "t");
      },
      dir.path);
  ASSERT_TRUE(r.exited(0)) << r.output;
  char a[32], c[32], d[32];
  int sameA = 0, sameD = 0;
  // %31s keeps each address within its 32-byte buffer; all five fields must parse.
  ASSERT_EQ(std::sscanf(r.output.c_str(), "%d %d %31s %31s %31s", &sameA, &sameD, a, c, d), 5);
  EXPECT_EQ(sameA, 1);
  EXPECT_EQ(sameD, 1);
  std::string log = readFile(dir.file("log.txt"));
  std::string A = a, C = c, D = d;
  // The first request draws a 65536-byte chunk from the system and a 4096-byte block from it; the
  // 256-unit block then cycles through list [256], the 257-unit block goes to and from the system
  // directly, and the 2-unit block cycles through list [2].
  for (const std::string& line : {
           "SYSMEM:  Alloc (65536) to SystemAlloc " + A + "\n",
           "SYSMEM:  Alloc (4096) from SystemAlloc " + A + "\n",
           "SYSMEM:  Free to Freelist [256] " + A + " -- next free is NULL\n",
           "SYSMEM:  Alloc from Freelist [256] " + A + " -- next free is NULL\n",
           "SYSMEM:  Alloc (4112) to SystemAlloc " + C + "\n",
           "SYSMEM:  Alloc (4112) from SystemAlloc " + C + "\n",
           "SYSMEM:  Free to system " + C + "\n",
           "SYSMEM:  Free to Freelist [2] " + D + " -- next free is NULL\n",
           "SYSMEM:  Alloc from Freelist [2] " + D + " -- next free is NULL\n",
       }) {
    // Lines are checked by containment, so other lines and the order between them do not matter.
    EXPECT_TRUE(contains(log, line)) << line << log;
  }
}

TEST(MemPool, ChunkRemainderGoesToItsList) {
  TempDir dir;
  ChildResult r = runChild(
      [] {
        startWith({"mem:allocsys=off", "mem:stdlog", "sysmem:trace"});
        // One unit, then 15 blocks of 256 units, leave 255 units in the
        // chunk: the 16th large block needs a new chunk, and the remainder
        // serves the next request of 255 units.
        void* first = memAlloc(8, "t");
        // Against a 65536-byte chunk of 4096 units: 4096 - 1 - 15 × 256 = 255 units remain when
        // the 16th block arrives.
        void* blocks[16];
        for (void*& b : blocks) b = memAlloc(4088, "t");
        // 4072 + 8 = 4080 bytes is exactly 255 units, the size of the remainder.
        void* rest = memAlloc(4072, "t");
        std::printf("%s\n", hexOf(static_cast<char*>(rest) - 8).c_str());
        for (void* b : blocks) memFree(b, "t");
        memFree(first, "t");
        memFree(rest, "t");
      },
      dir.path);
  ASSERT_TRUE(r.exited(0)) << r.output;
  // Drops the trailing newline printed after the address.
  std::string rest = r.output.substr(0, r.output.size() - 1);
  std::string log = readFile(dir.file("log.txt"));
  // The tail of the old chunk must go to its own list when the new chunk is drawn, and the next
  // 255-unit request must be served from there.
  EXPECT_TRUE(contains(log, "SYSMEM:  Move SystemAlloc to Freelist [255] " + rest + " -- next free is NULL\n")) << log;
  EXPECT_TRUE(contains(log, "SYSMEM:  Alloc from Freelist [255] " + rest + " -- next free is NULL\n")) << log;
}

TEST(MemPool, ReallocInPlaceOrMoved) {
  ChildResult r = runChild([] {
    startWith({"mem:allocsys=off"});
    auto* p = static_cast<char*>(memAlloc(10, "t"));
    std::memcpy(p, "0123456789", 10);
    // 10 + 8 = 18 and 20 + 8 = 28 bytes both fit in 2 units of 16, so the block stays where it is.
    auto* same = static_cast<char*>(memRealloc(p, 20, "t"));  // 2 units both
    // 30 + 8 = 38 bytes needs 3 units, so the data moves to a new block.
    auto* moved = static_cast<char*>(memRealloc(same, 30, "t"));  // 3 units
    std::printf("in place=%d moved=%d kept=%d\n", same == p, moved != same,
                std::memcmp(moved, "0123456789", 10) == 0);
    memFree(moved, "t");
  });
  ASSERT_TRUE(r.exited(0)) << r.output;
  EXPECT_EQ(r.output, "in place=1 moved=1 kept=1\n");
}

// The error cases of the pool: message on standard output, then the stop.
TEST(MemPool, FaultsStopWithTheirMessage) {
  // Each case ends its process, so each runs in its own child; the messages are matched only up to
  // the "x" that starts the address.
  struct Case {
    const char* message;
    void (*body)();
  } cases[] = {
      {"Fatal Error: detected duplicate free of x",
       [] {
         void* p = memAlloc(10, "t");
         memFree(p, "t");
         memFree(p, "t");
       }},
      {"Fatal Error: detected unallocated or corrupted free of x",
       [] { memFree(std::malloc(10), "t"); }},
      {"Fatal Error: detected realloc of freed item x",
       [] {
         void* p = memAlloc(10, "t");
         memFree(p, "t");
         memRealloc(p, 100, "t");
       }},
      {"Fatal Error: detected realloc of unallocated or corrupted item x",
       [] { memRealloc(std::malloc(10), 100, "t"); }},
      {"Fatal Error: Out of memory\n  on memory request of -5 from caller\nMEM: A=",
       [] { memAlloc(-5, "caller"); }},
  };
  for (const Case& c : cases) {
    ChildResult r = runChild([&] {
      startWith({"mem:allocsys=off"});
      c.body();
      // Printed only if the fault failed to stop the child.
      std::printf("survived\n");
    });
    EXPECT_TRUE(r.failed()) << c.message;
    EXPECT_TRUE(r.has(c.message)) << r.output;
    EXPECT_FALSE(r.has("survived"));
  }
}

// Unlike memFree, memFreeAny accepts a C library block as well as a pool block, with no message
// and no stop.
TEST(MemPool, FreeAnyTakesForeignBlocksQuietly) {
  ChildResult r = runChild([] {
    startWith({"mem:allocsys=off"});
    memFreeAny(std::malloc(10), "t");
    memFreeAny(memAlloc(10, "t"), "t");
    std::printf("done\n");
  });
  EXPECT_TRUE(r.exited(0));
  EXPECT_EQ(r.output, "done\n");
}

TEST(MemPool, FreecheckKeepsFreedBlocksOutOfCirculation) {
  // 8 + 8 bytes is one unit, 40 + 8 needs three, and 5000 is beyond the 256-unit lists.
  for (int size : {8, 40, 5000}) {  // one unit, several units, a large block
    ChildResult r = runChild([size] {
      startWith({"mem:allocsys=off", "mem:freecheck"});
      // With mem:freecheck a freed block is not handed out again, so q differs from p and p stays
      // marked as freed.
      void* p = memAlloc(size, "t");
      memFree(p, "t");
      void* q = memAlloc(size, "t");
      std::printf("distinct=%d\n", p != q);
      // Flushed so that "distinct=1" reaches the output before the fatal message.
      std::fflush(stdout);
      memFree(p, "t");  // still marked freed: caught
    });
    EXPECT_TRUE(r.failed()) << size;
    EXPECT_TRUE(r.has("distinct=1\nFatal Error: detected duplicate free of x")) << r.output;
  }
}

// No-sanitize write, standing for a stray write that ASan would otherwise
// report itself before verify mode sees it.
[[gnu::no_sanitize_address]] void strayWrite(char* at) { *reinterpret_cast<volatile char*>(at) = 'X'; }

TEST(MemVerify, CorruptGuardIsReportedAtTheNextCall) {
  struct Case {
    // Offsets 16 and 23 fall in the band past the 16 requested bytes, -1 in the band before them.
    int offset;  // from the block's start; the block holds 16 bytes
    const char* message;
  } cases[] = {{16, "MEM_VERIFY: corrupt tail for user allocation at x"},
               {23, "MEM_VERIFY: corrupt tail for user allocation at x"},
               {-1, "MEM_VERIFY: corrupt head for user allocation at x"}};
  for (const Case& c : cases) {
    TempDir dir;
    ChildResult r = runChild(
        [&] {
          startWith({"mem:allocsys=off", "mem:verify", "mem:stdlog"});
          auto* p = static_cast<char*>(memAlloc(16, "t"));
          // The second block gives a later call to make, so that the damage to p is reported at a
          // call on an untouched block.
          void* other = memAlloc(4, "t");
          // memVerifyAll returns 0 while every guard is intact and 1 after the stray write,
          // without stopping.
          std::printf("clean=%d\n", memVerifyAll());
          std::printf("at=%s\n", hexOf(p).c_str());
          strayWrite(p + c.offset);
          std::printf("dirty=%d\n", memVerifyAll());
          // Flushed so the three report lines survive the stop that follows.
          std::fflush(stdout);
          memFree(other, "t");
          std::printf("survived\n");
        },
        dir.path);
    EXPECT_TRUE(r.failed());
    EXPECT_FALSE(r.has("survived"));
    char at[32];
    int clean = -1, dirty = -1;
    ASSERT_EQ(std::sscanf(r.output.c_str(), "clean=%d\nat=%31s\ndirty=%d", &clean, at, &dirty), 3)
        << r.output;
    EXPECT_EQ(clean, 0);
    EXPECT_EQ(dirty, 1);
    std::string log = readFile(dir.file("log.txt"));
    // The log names the block by the user pointer, the same address printed with hexOf(p).
    EXPECT_TRUE(contains(log, c.message + std::string(at) + "\n")) << log;
  }
}

TEST(MemVerify, UnknownBlocksAndFullLifecycle) {
  TempDir dir;
  ChildResult ok = runChild(
      [] {
        startWith({"mem:allocsys=off", "mem:verify", "mem:stdlog", "mem:stats"});
        auto* p = static_cast<char*>(memAlloc(10, "t"));
        std::memcpy(p, "0123456789", 10);
        p = static_cast<char*>(memRealloc(p, 12, "t"));   // in place
        p = static_cast<char*>(memRealloc(p, 500, "t"));  // moved
        std::printf("kept=%d verify=%d\n", std::memcmp(p, "0123456789", 10) == 0, memVerifyAll());
        memFree(p, "t");
        memStats();
      },
      dir.path);
  ASSERT_TRUE(ok.exited(0)) << ok.output;
  // The pool counts the guard bands: 10 + 16, 12 + 16, then 28 and 516 at the move.
  EXPECT_EQ(ok.output, "kept=1 verify=0\nMEM: A=1 F=1 R=2  MA=544 CA=0  CurAct=0  MaxAct=2\n");

  // A second free and a realloc of a freed block must each stop with their own verify message in
  // the log.
  for (bool realloc : {false, true}) {
    ChildResult r = runChild(
        [realloc] {
          startWith({"mem:allocsys=off", "mem:verify", "mem:stdlog"});
          void* p = memAlloc(10, "t");
          memFree(p, "t");
          if (realloc) {
            memRealloc(p, 20, "t");
          } else {
            memFree(p, "t");
          }
        },
        dir.path);
    EXPECT_TRUE(r.failed());
    std::string log = readFile(dir.file("log.txt"));
    EXPECT_TRUE(log.find(realloc ? "MEM_VERIFY: unexpected realloc of x"
                                 : "MEM_VERIFY: unexpected (duplicate?) free of x") !=
                std::string::npos)
        << log;
  }
}

TEST(MemTrace, OneLinePerCall) {
  TempDir dir;
  ChildResult r = runChild(
      [] {
        // Here the C library heap back end stays on; mem:trace with mem:stdlog writes one line per
        // call to log.txt.
        startWith({"mem:trace", "mem:stdlog"});
        memAlloc(0, "zero");  // no line
        void* p = memAlloc(24, "first");
        char* s = memString("hi", "text");
        void* q = memRealloc(p, 48, nullptr);
        char* l = memLong(-5, "long");
        char* f = memFloat(2.5, 1, "float");
        char* t = memStringRealloc(s, "there", "restr");
        memFree(q, "bye");
        memFree(nullptr, "nothing");  // no line
        memFree(t, "t");
        memFree(l, "t");
        memFree(f, "t");
        // The child prints the expected trace with the same addresses; sizes count the terminator,
        // so "hi" is 3 and "there" is 6.
        std::printf("ALLOC:   x%s (24) -- first\n", hexOf(p).c_str());
        std::printf("ALLOC_STR: x%s (3) [hi] -- text\n", hexOf(s).c_str());
        std::printf("REALLOC: x%s --> x%s (48) -- ??\n", hexOf(p).c_str(), hexOf(q).c_str());
        std::printf("ALLOC_LONG: x%s [-5] -- long\n", hexOf(l).c_str());
        std::printf("ALLOC_FLOAT: x%s [2.5] -- float\n", hexOf(f).c_str());
        std::printf("REALLOC_STR: x%s (6) [there] -- restr\n", hexOf(t).c_str());
        std::printf("FREE:    x%s -- bye\n", hexOf(q).c_str());
        std::printf("FREE:    x%s -- t\n", hexOf(t).c_str());
        std::printf("FREE:    x%s -- t\n", hexOf(l).c_str());
        std::printf("FREE:    x%s -- t\n", hexOf(f).c_str());
      },
      dir.path);
  ASSERT_TRUE(r.exited(0)) << r.output;
  // Exact equality: no extra lines, none missing, and the order of the calls kept.
  EXPECT_EQ(readFile(dir.file("log.txt")), r.output);  // the child printed the expected lines
}

TEST(MemTrace, FileNameAskedOnStandardInput) {
  TempDir dir;
  ChildResult r = runChild(
      [] {
        // Without mem:stdlog, trace asks for a file name on standard input; runChild feeds
        // "chosen.log" and the prompt is all that reaches standard output.
        startWith({"mem:trace"});
        memFree(memAlloc(8, "asked"), "asked");
      },
      dir.path, "chosen.log\n");
  ASSERT_TRUE(r.exited(0)) << r.output;
  EXPECT_EQ(r.output, "Output File for MEM? ");
  // The file name is read relative to the child's directory, here dir.
  EXPECT_NE(readFile(dir.file("chosen.log")).find("-- asked\n"), std::string::npos);

  // A name that cannot be opened stops the child with a message after the prompt.
  ChildResult bad = runChild(
      [] {
        startWith({"mem:trace"});
        memAlloc(8, "t");
      },
      dir.path, "no/such/dir/x.log\n");
  EXPECT_TRUE(bad.failed());
  EXPECT_EQ(bad.output, "Output File for MEM? Unable to open file 'no/such/dir/x.log' for MEM output\n");
}

TEST(MemFlags, EnvironmentSwitchesVerifyOn) {
  TempDir dir;
  ChildResult r = runChild(
      [] {
        // Set before startWith, so the variable alone turns verify mode on without a mem:verify
        // setting.
        setenv("DEBUG_mem_verify", "1", 1);
        startWith({"mem:allocsys=off", "mem:stdlog"});
        auto* p = static_cast<char*>(memAlloc(8, "t"));
        // p + 8 is just past the 8 requested bytes, in the tail guard.
        strayWrite(p + 8);
        std::printf("dirty=%d\n", memVerifyAll());
        memFree(p, "t");
      },
      dir.path);
  EXPECT_TRUE(r.failed());
  EXPECT_TRUE(r.has("dirty=1\n")) << r.output;
}

#if defined(SYSMEM_ASAN)
// Pool blocks stay visible to AddressSanitizer: the pool poisons what no
// caller owns.
TEST(MemSanitizer, PoolFaultsAreSeen) {
  // Each case makes one access that the pool must leave poisoned: past a small block, after a
  // free, before a block, past a large block, and past the user bytes in verify mode.
  struct Case {
    const char* settings;
    void (*body)();
  } cases[] = {
      {"mem:allocsys=off",
       [] {
         auto* p = static_cast<volatile char*>(memAlloc(10, "t"));
         p[10] = 1;
       }},
      {"mem:allocsys=off",
       [] {
         auto* p = static_cast<volatile char*>(memAlloc(10, "t"));
         memFree(const_cast<char*>(p), "t");
         (void)p[0];
       }},
      {"mem:allocsys=off",
       [] {
         auto* p = static_cast<volatile char*>(memAlloc(10, "t"));
         (void)p[-1];
       }},
      {"mem:allocsys=off",
       [] {
         auto* p = static_cast<volatile char*>(memAlloc(5000, "t"));
         p[5000] = 1;
       }},
      {"mem:verify",
       [] {
         auto* p = static_cast<volatile char*>(memAlloc(16, "t"));
         p[16] = 1;
       }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    ChildResult r = runChild(
        [&] {
          // The case's settings come after mem:allocsys=off, so the verify case also runs on the
          // pool.
          startWith({"mem:allocsys=off", "mem:stdlog", c.settings});
          c.body();
          std::printf("survived\n");
        },
        dir.path);
    EXPECT_TRUE(r.failed()) << c.settings;
    EXPECT_TRUE(r.has("AddressSanitizer")) << r.output;
    EXPECT_TRUE(r.has("#0 0x")) << r.output;
    // The report points at the test's own access, not into the allocator.
    std::string frame0 = r.output.substr(r.output.find("#0 0x"));
    frame0 = frame0.substr(0, frame0.find('\n'));
    EXPECT_TRUE(contains(frame0, "mem_test.cpp")) << frame0;
    EXPECT_FALSE(r.has("survived"));
  }
}
#endif

}  // namespace
