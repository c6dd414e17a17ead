#include "util/memory/mem.h"

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "util/system/debug.h"
#include "util/system/sys.h"
#include "util/memory/sysmem.h"

namespace {

// Flags, bound at the first call. mem:allocsys and mem:sysalloc share one
// variable. The back end is chosen from them at every call.
int g_verify = 0;
int g_trace = 0;
int g_stats = 0;
int g_allocsys = 1;
int g_stdlog = 0;
bool g_ready = false;

// Verify mode: every pool block carries 8 guard bytes on each side, and a
// table records the live blocks (caller's address and size).
constexpr int kVerifyCapacity = 100000;
constexpr std::size_t kGuard = 8;
const char kHead[] = "abcdefgh";
const char kTail[] = "ijklmnop";

struct Live {
  char* data;
  int size;
};
std::vector<Live>* g_table = nullptr;

bool verifying() { return !g_allocsys && g_verify; }

const char* nameOf(const char* tag) { return tag ? tag : "??"; }

unsigned long hex(const void* p) {
  return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(p));
}

// Writes to the trace file shared with the pool, when one is open.
[[gnu::format(printf, 1, 2)]] void toTrace(const char* format, ...) {
  FILE* f = sysmemTraceFile();
  if (!f) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(f, format, args);
  va_end(args);
  std::fflush(f);
}

// ---- verify mode ----

void writeGuard(char* at, const char* text) {
  sysmemUnpoison(at, kGuard);
  std::memcpy(at, text, kGuard);
  sysmemPoison(at, kGuard);
}

bool guardIntact(char* at, const char* text) {
  sysmemUnpoison(at, kGuard);
  bool ok = std::memcmp(at, text, kGuard) == 0;
  sysmemPoison(at, kGuard);
  return ok;
}

std::vector<Live>::iterator findLive(const void* data) {
  auto it = g_table->begin();
  while (it != g_table->end() && it->data != data) ++it;
  return it;
}

[[noreturn]] void verifyFatal(const char* format, const void* data) {
  toTrace(format, hex(data));
  sysFatal();
}

void* verifyAlloc(int size) {
  if (g_table->size() >= static_cast<std::size_t>(kVerifyCapacity)) {
    toTrace("MEM_VERIFY: out of internal allocation verification space (%d allocations)\n",
            kVerifyCapacity);
    sysFatal();
  }
  if (size > INT_MAX - 2 * static_cast<int>(kGuard)) return nullptr;
  auto* raw = static_cast<char*>(sysmemAlloc(size + 2 * kGuard));
  if (!raw) return nullptr;
  char* data = raw + kGuard;
  writeGuard(raw, kHead);
  writeGuard(data + size, kTail);
  g_table->push_back({data, size});
  return data;
}

void verifyFree(void* data, bool lenient) {
  auto it = findLive(data);
  if (it == g_table->end()) verifyFatal("MEM_VERIFY: unexpected (duplicate?) free of x%lX\n", data);
  sysmemFree(static_cast<char*>(data) - kGuard, lenient);
  *it = g_table->back();
  g_table->pop_back();
}

void* verifyRealloc(void* data, int size) {
  // The table is searched before the pool block is touched, so an unknown
  // address is reported without resizing memory that is not ours.
  auto it = findLive(data);
  if (it == g_table->end()) verifyFatal("MEM_VERIFY: unexpected realloc of x%lX\n", data);
  if (size > INT_MAX - 2 * static_cast<int>(kGuard)) return nullptr;
  char* raw = static_cast<char*>(data) - kGuard;
  // The pool copies the guards along with the data when it moves the block.
  sysmemUnpoison(raw, static_cast<std::size_t>(it->size) + 2 * kGuard);
  auto* moved = static_cast<char*>(sysmemRealloc(raw, size + 2 * kGuard));
  if (!moved) return nullptr;
  it->data = moved + kGuard;
  it->size = size;
  writeGuard(moved, kHead);
  writeGuard(it->data + size, kTail);
  return it->data;
}

// ---- back end selection ----

void* obtain(int size) {
  if (size < 0) return nullptr;  // refused, and so reported as out of memory
  if (g_allocsys) return std::malloc(static_cast<std::size_t>(size));
  if (g_verify) return verifyAlloc(size);
  return sysmemAlloc(size);
}

void* resize(void* block, int size) {
  if (size < 0) return nullptr;
  if (g_allocsys) return std::realloc(block, static_cast<std::size_t>(size));
  if (g_verify) return verifyRealloc(block, size);
  return sysmemRealloc(block, size);
}

void release(void* block, bool lenient) {
  if (g_allocsys) {
    std::free(block);
  } else if (g_verify) {
    verifyFree(block, lenient);
  } else {
    sysmemFree(block, lenient);
  }
}

void outOfMemory(int size, const char* tag) {
  std::printf("Fatal Error: Out of memory\n");
  std::printf("  on memory request of %d from %s\n", size, nameOf(tag));
  sysmemStats();
  std::fflush(stdout);
}

// The checks around every tagged operation: in verify mode all guards are
// checked before and after the back end's work; a failure (corruption or
// out of memory) stops the process once the trace line is written.
class Frame {
 public:
  Frame() {
    memInit();
    failed_ = verifying() && memVerifyAll() != 0;
  }

  // After the back end's work; `block` NULL means it refused memory.
  void* obtained(void* block, int size, const char* tag) {
    checkAgain();
    if (!block) {
      outOfMemory(size, tag);
      failed_ = true;
    }
    return block;
  }

  void checkAgain() {
    if (verifying() && !failed_) failed_ = memVerifyAll() != 0;
  }

  void finish() const {
    if (failed_) sysFatal();
  }

 private:
  bool failed_;
};

// The C library heap with no trace: nothing is checked or written around a
// call, so the hot allocations go straight to it (a refusal still takes the
// checked way, which reports it).
bool plainHeap() { return g_ready && g_allocsys && !g_trace; }

int textSize(std::size_t length) {
  return length < static_cast<std::size_t>(INT_MAX) ? static_cast<int>(length + 1) : -1;
}

void* allocTraced(int size, const char* tag, bool zero) {
  if (plainHeap() && size > 0) {
    const auto bytes = static_cast<std::size_t>(size);
    if (void* block = zero ? std::calloc(bytes, 1) : std::malloc(bytes)) return block;
  }
  Frame frame;
  if (size == 0) return nullptr;
  void* block = frame.obtained(obtain(size), size, tag);
  if (block && zero) std::memset(block, 0, static_cast<std::size_t>(size));
  if (g_trace) toTrace("ALLOC:   x%lX (%d) -- %s\n", hex(block), size, nameOf(tag));
  frame.finish();
  return block;
}

// memString, memStringN: a new text of size bytes, filled by `fill`.
template <typename Fill>
char* textTraced(int size, const char* tag, Fill fill) {
  if (plainHeap() && size > 0) {
    if (auto* block = static_cast<char*>(std::malloc(static_cast<std::size_t>(size)))) {
      fill(block);
      return block;
    }
  }
  Frame frame;
  auto* block = static_cast<char*>(frame.obtained(obtain(size), size, tag));
  if (block) fill(block);
  if (g_trace) {
    toTrace("ALLOC_STR: x%lX (%d) [%s] -- %s\n", hex(block), size, block ? block : "",
            nameOf(tag));
  }
  frame.finish();
  return block;
}

// memLong, memULong, memFloat: the formatted text in a block of its size.
// `oomTag` names the allocation in an out-of-memory report.
template <typename Format>
char* numberTraced(const char* kind, const char* tag, const char* oomTag, Format format) {
  Frame frame;
  int length = format(nullptr, 0);
  int size = length < 0 || length == INT_MAX ? -1 : length + 1;
  auto* block = static_cast<char*>(frame.obtained(obtain(size), size, oomTag));
  if (block) format(block, static_cast<std::size_t>(size));
  if (g_trace) toTrace("%s: x%lX [%s] -- %s\n", kind, hex(block), block ? block : "", nameOf(tag));
  frame.finish();
  return block;
}

void freeTraced(void* block, const char* tag, bool lenient) {
  if (plainHeap()) {
    std::free(block);
    return;
  }
  Frame frame;
  if (!block) return;
  if (g_trace) toTrace("FREE:    x%lX -- %s\n", hex(block), nameOf(tag));
  release(block, lenient);
  frame.checkAgain();
  frame.finish();
}

}  // namespace

void memInit() {
  if (g_ready) return;
  g_ready = true;
  debugFlagLookup("mem", "verify", DEBUG_TYPE_BOOL, &g_verify);
  debugFlagLookup("mem", "trace", DEBUG_TYPE_BOOL, &g_trace);
  debugFlagLookup("mem", "stats", DEBUG_TYPE_BOOL, &g_stats);
  debugFlagLookup("mem", "allocsys", DEBUG_TYPE_BOOL, &g_allocsys);
  debugFlagLookup("mem", "sysalloc", DEBUG_TYPE_BOOL, &g_allocsys);
  debugFlagLookup("mem", "stdlog", DEBUG_TYPE_BOOL, &g_stdlog);
  if (g_stats) g_allocsys = 0;
  if (g_verify && !g_table) {
    g_table = new std::vector<Live>;
    g_table->reserve(kVerifyCapacity);
  }
  sysmemStdlogSet(g_stdlog != 0);
  if (g_verify || g_trace) sysmemOpenTrace("MEM");
}

void memResetForTest() {
  sysmemResetForTest();
  delete g_table;
  g_table = nullptr;
  g_verify = g_trace = g_stats = g_stdlog = 0;
  g_allocsys = 1;
  g_ready = false;
}

void* memAlloc(int size, const char* tag) { return allocTraced(size, tag, false); }

void* memCalloc(int size, const char* tag) { return allocTraced(size, tag, true); }

void* memCopy(const void* source, int size, const char* tag) {
  void* block = allocTraced(size, tag, false);
  if (block && source) std::memmove(block, source, static_cast<std::size_t>(size));
  return block;
}

char* memString(const char* text, const char* tag) {
  memInit();
  if (!text) return nullptr;
  int size = textSize(std::strlen(text));
  return textTraced(size, tag,
                    [&](char* block) { std::memcpy(block, text, static_cast<std::size_t>(size)); });
}

char* memStringN(const char* text, int n, const char* tag) {
  memInit();
  if (!text) return nullptr;
  int size = n < 0 ? -1 : textSize(static_cast<std::size_t>(n));
  return textTraced(size, tag, [&](char* block) {
    std::strncpy(block, text, static_cast<std::size_t>(n));
    block[n] = '\0';
  });
}

char* memStringRealloc(char* block, const char* text, const char* tag) {
  if (!text) {
    memFree(block, tag);
    return nullptr;
  }
  std::string copy(text);  // the text may lie inside the block being resized
  Frame frame;
  int size = textSize(copy.size());
  void* raw = block ? resize(block, size) : obtain(size);
  auto* result = static_cast<char*>(frame.obtained(raw, size, tag));
  if (result) std::memcpy(result, copy.c_str(), copy.size() + 1);
  if (g_trace) {
    toTrace("REALLOC_STR: x%lX (%d) [%s] -- %s\n", hex(result), size, copy.c_str(), nameOf(tag));
  }
  frame.finish();
  return result;
}

void* memRealloc(void* block, int size, const char* tag) {
  if (!block) return memAlloc(size, tag);
  if (size == 0) {
    memFree(block, tag);
    return nullptr;
  }
  Frame frame;
  void* moved = frame.obtained(resize(block, size), size, tag);
  if (g_trace) {
    toTrace("REALLOC: x%lX --> x%lX (%d) -- %s\n", hex(block), hex(moved), size, nameOf(tag));
  }
  frame.finish();
  return moved;
}

void memFree(void* block, const char* tag) { freeTraced(block, tag, false); }

void memFreeAny(void* block, const char* tag) { freeTraced(block, tag, true); }

int* memInt(int value, const char* tag) {
  auto* cell = static_cast<int*>(memAlloc(sizeof(int), tag));
  *cell = value;
  return cell;
}

char* memLong(long value, const char* tag) {
  return numberTraced("ALLOC_LONG", tag, tag, [value](char* out, std::size_t n) {
    return std::snprintf(out, n, "%ld", value);
  });
}

char* memULong(unsigned long value, const char* tag) {
  return numberTraced("ALLOC_ULONG", tag, tag, [value](char* out, std::size_t n) {
    return std::snprintf(out, n, "%lu", value);
  });
}

char* memFloat(double value, int precision, const char* tag) {
  // Sized to the formatted text, however long, instead of a fixed buffer.
  return numberTraced("ALLOC_FLOAT", tag, "memFloat", [value, precision](char* out, std::size_t n) {
    return std::snprintf(out, n, "%.*f", precision, value);
  });
}

void memZero(void* block, int size) {
  if (block && size > 0) std::memset(block, 0, static_cast<std::size_t>(size));
}

int memCompare(const void* a, const void* b, int n) {
  if (n <= 0) return 0;
  return std::memcmp(a, b, static_cast<std::size_t>(n));
}

void memMove(void* target, const void* source, int n) {
  if (n <= 0 || !target || !source) return;
  std::memmove(target, source, static_cast<std::size_t>(n));
}

void memStats() {
  memInit();
  if (g_stats) sysmemStats();
}

int memVerifyAll() {
  if (!g_table) return 0;
  for (const Live& e : *g_table) {
    if (!guardIntact(e.data - kGuard, kHead)) {
      toTrace("MEM_VERIFY: corrupt head for user allocation at x%lX\n", hex(e.data));
      return 1;
    }
    if (!guardIntact(e.data + e.size, kTail)) {
      toTrace("MEM_VERIFY: corrupt tail for user allocation at x%lX\n", hex(e.data));
      return 1;
    }
  }
  return 0;
}
