#include "util/memory/sysmem.h"

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "util/system/debug.h"
#include "util/system/sys.h"

namespace {

constexpr std::uint32_t kLive = 0x41424344;
constexpr std::uint32_t kFreed = 0x45464748;
constexpr std::size_t kHeader = 8;
constexpr std::size_t kUnit = 16;
constexpr std::size_t kMaxUnits = 256;
constexpr std::size_t kChunk = 65536;

// Block header. The free lists need a pointer-wide link, which does not fit
// in the header's second word on a 64-bit system; it lives in the first 8
// bytes after the header instead, which every block (one unit at least) has.
struct Header {
  std::uint32_t marker;
  std::int32_t size;
};
static_assert(sizeof(Header) == kHeader);

struct Stats {
  std::int64_t allocs = 0, frees = 0, reallocs = 0;
  std::int64_t bytes = 0, maxBytes = 0;    // CA, MA
  std::int64_t active = 0, maxActive = 0;  // CurAct, MaxAct
};

struct Pool {
  bool ready = false;
  int trace = 0;
  int freecheck = 0;
  char* lists[kMaxUnits + 1] = {};  // indexed by unit count
  char* chunk = nullptr;            // uncarved rest of the current chunk
  std::size_t left = 0;
  // Every chunk and large block the pool took from malloc (start -> bytes):
  // a header is read only inside memory the pool owns, so a foreign block
  // is recognised without touching memory in front of it.
  std::map<std::uintptr_t, std::size_t> regions;
  Stats stats;
};

// Never destroyed: exit hooks may still free blocks after static destructors.
Pool& pool() {
  static Pool* p = new Pool;
  return *p;
}

FILE* g_trace = nullptr;
bool g_stdlog = false;

std::uintptr_t addr(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }
unsigned long hex(const void* p) { return static_cast<unsigned long>(addr(p)); }

std::size_t unitsFor(std::int64_t size) {
  return static_cast<std::size_t>((size + 23) / static_cast<std::int64_t>(kUnit));
}

[[gnu::format(printf, 1, 2)]] void trace(const char* format, ...) {
  if (!g_trace) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(g_trace, format, args);
  va_end(args);
  std::fflush(g_trace);
}

[[noreturn]] void fatal(const char* format, const void* block) {
  std::printf(format, hex(block));
  std::fflush(stdout);
  sysFatal();
}

Header readHeader(char* block) {
  Header h;
  sysmemUnpoison(block, kHeader);
  std::memcpy(&h, block, kHeader);
  sysmemPoison(block, kHeader);
  return h;
}

void writeHeader(char* block, std::uint32_t marker, std::int32_t size) {
  Header h{marker, size};
  sysmemUnpoison(block, kHeader);
  std::memcpy(block, &h, kHeader);
  sysmemPoison(block, kHeader);
}

char* nextOf(char* block) {
  char* next;
  sysmemUnpoison(block + kHeader, sizeof next);
  std::memcpy(&next, block + kHeader, sizeof next);
  sysmemPoison(block + kHeader, sizeof next);
  return next;
}

void traceNext(const char* what, std::size_t units, const char* block, const char* next) {
  if (!g_trace) return;
  if (next) {
    trace("SYSMEM:  %s [%zu] %lX -- next free is %lX\n", what, units, hex(block), hex(next));
  } else {
    trace("SYSMEM:  %s [%zu] %lX -- next free is NULL\n", what, units, hex(block));
  }
}

void push(Pool& p, char* block, std::size_t units, const char* what) {
  char* next = p.lists[units];
  sysmemUnpoison(block + kHeader, sizeof next);
  std::memcpy(block + kHeader, &next, sizeof next);
  sysmemPoison(block + kHeader, sizeof next);
  p.lists[units] = block;
  traceNext(what, units, block, next);
}

bool owns(const Pool& p, const char* block) {
  auto it = p.regions.upper_bound(addr(block));
  if (it == p.regions.begin()) return false;
  --it;
  return addr(block) >= it->first && addr(block) - it->first + kHeader <= it->second;
}

char* systemAlloc(Pool& p, std::size_t bytes) {
  auto* b = static_cast<char*>(std::malloc(bytes));
  if (!b) return nullptr;
  p.regions[addr(b)] = bytes;
  sysmemPoison(b, bytes);
  trace("SYSMEM:  Alloc (%zu) to SystemAlloc %lX\n", bytes, hex(b));
  return b;
}

// Takes a block of the given units from a large malloc or the current chunk.
char* carve(Pool& p, std::size_t units) {
  std::size_t bytes = units * kUnit;
  char* block;
  if (units > kMaxUnits) {
    block = systemAlloc(p, bytes);
    if (!block) return nullptr;
  } else {
    if (p.left < bytes) {
      if (p.left > 0) {
        writeHeader(p.chunk, kFreed, 0);
        push(p, p.chunk, p.left / kUnit, "Move SystemAlloc to Freelist");
        p.chunk = nullptr;
        p.left = 0;
      }
      p.chunk = systemAlloc(p, kChunk);
      if (!p.chunk) return nullptr;
      p.left = kChunk;
    }
    block = p.chunk;
    p.chunk += bytes;
    p.left -= bytes;
  }
  trace("SYSMEM:  Alloc (%zu) from SystemAlloc %lX\n", bytes, hex(block));
  return block;
}

// Hands out a live block without counting it (reallocation counts itself).
void* allocBlock(Pool& p, int size) {
  std::size_t units = unitsFor(size);
  char* block;
  if (units <= kMaxUnits && p.lists[units]) {
    block = p.lists[units];
    char* next = nextOf(block);
    p.lists[units] = next;
    traceNext("Alloc from Freelist", units, block, next);
  } else {
    block = carve(p, units);
    if (!block) return nullptr;
  }
  writeHeader(block, kLive, size);
  sysmemUnpoison(block + kHeader, static_cast<std::size_t>(size));
  return block + kHeader;
}

void countLive(Stats& s, std::int64_t size) {
  s.active++;
  if (s.active > s.maxActive) s.maxActive = s.active;
  s.bytes += size;
  if (s.bytes > s.maxBytes) s.maxBytes = s.bytes;
}

// Releases a block whose header was checked to be live.
void release(Pool& p, char* block, const Header& h) {
  p.stats.active--;
  p.stats.bytes -= h.size;
  writeHeader(block, kFreed, h.size);
  std::size_t units = unitsFor(h.size);
  std::size_t bytes = units * kUnit;
  sysmemPoison(block + kHeader, bytes - kHeader);
  if (units > kMaxUnits) {
    if (p.freecheck) return;  // kept, so that a second free is still seen
    p.regions.erase(addr(block));
    sysmemUnpoison(block, bytes);
    trace("SYSMEM:  Free to system %lX\n", hex(block));
    std::free(block);
    return;
  }
  if (p.freecheck) {
    // The first unit keeps the freed marker out of circulation.
    if (units == 1) return;
    block += kUnit;
    units--;
  }
  push(p, block, units, "Free to Freelist");
}

void init(Pool& p) {
  if (p.ready) return;
  p.ready = true;
  debugFlagLookup("sysmem", "trace", DEBUG_TYPE_BOOL, &p.trace);
  debugFlagLookup("mem", "freecheck", DEBUG_TYPE_BOOL, &p.freecheck);
  if (p.trace && !g_trace) sysmemOpenTrace("SYSMEM");
}

// The header of a block handed to free or realloc, or a zero marker when the
// pool does not own the memory in front of it.
Header headerOf(const Pool& p, char* block) {
  if (!owns(p, block)) return Header{0, 0};
  return readHeader(block);
}

}  // namespace

void* sysmemAlloc(int size) {
  if (size < 0) return nullptr;
  Pool& p = pool();
  init(p);
  p.stats.allocs++;
  countLive(p.stats, size);
  return allocBlock(p, size);
}

void sysmemFree(void* data, bool lenient) {
  if (!data) return;
  Pool& p = pool();
  init(p);
  p.stats.frees++;
  char* block = static_cast<char*>(data) - kHeader;
  Header h = headerOf(p, block);
  if (h.marker == kFreed) fatal("Fatal Error: detected duplicate free of x%lX\n", data);
  if (h.marker != kLive || h.size < 0) {
    if (lenient) {
      std::free(data);
      return;
    }
    fatal("Fatal Error: detected unallocated or corrupted free of x%lX\n", data);
  }
  release(p, block, h);
}

void* sysmemRealloc(void* data, int size) {
  Pool& p = pool();
  init(p);
  p.stats.reallocs++;
  char* block = static_cast<char*>(data) - kHeader;
  Header h = headerOf(p, block);
  if (h.marker == kFreed) fatal("Fatal Error: detected realloc of freed item x%lX\n", data);
  if (h.marker != kLive || h.size < 0) {
    fatal("Fatal Error: detected realloc of unallocated or corrupted item x%lX\n", data);
  }
  if (size < 0) return nullptr;
  std::size_t units = unitsFor(size);
  if (units == unitsFor(h.size) && units <= kMaxUnits) {
    p.stats.bytes += size - h.size;
    if (p.stats.bytes > p.stats.maxBytes) p.stats.maxBytes = p.stats.bytes;
    writeHeader(block, kLive, size);
    sysmemPoison(block + kHeader, units * kUnit - kHeader);
    sysmemUnpoison(data, static_cast<std::size_t>(size));
    return data;
  }
  void* moved = allocBlock(p, size);
  if (!moved) return nullptr;
  countLive(p.stats, size);
  std::memcpy(moved, data, static_cast<std::size_t>(size < h.size ? size : h.size));
  release(p, block, h);
  return moved;
}

void sysmemStats() {
  const Stats& s = pool().stats;
  std::printf("MEM: A=%lld F=%lld R=%lld  MA=%lld CA=%lld  CurAct=%lld  MaxAct=%lld\n",
              static_cast<long long>(s.allocs), static_cast<long long>(s.frees),
              static_cast<long long>(s.reallocs), static_cast<long long>(s.maxBytes),
              static_cast<long long>(s.bytes), static_cast<long long>(s.active),
              static_cast<long long>(s.maxActive));
  std::fflush(stdout);
}

FILE* sysmemTraceFile() { return g_trace; }

void sysmemStdlogSet(bool stdlog) { g_stdlog = stdlog; }

void sysmemOpenTrace(const char* who) {
  if (g_trace) return;
  std::string name = "log.txt";
  if (!g_stdlog) {
    std::printf("Output File for %s? ", who);
    std::fflush(stdout);
    char line[1025];  // a line of up to 1024 characters
    name = std::fgets(line, sizeof line, stdin) ? line : "";
    if (!name.empty() && name.back() == '\n') name.pop_back();
  }
  g_trace = std::fopen(name.c_str(), "w");
  if (!g_trace) {
    std::printf("Unable to open file '%s' for %s output\n", name.c_str(), who);
    std::fflush(stdout);
    sysFatal();
  }
}

void sysmemResetForTest() {
  Pool& p = pool();
  for (const auto& [start, bytes] : p.regions) {
    sysmemUnpoison(reinterpret_cast<void*>(start), bytes);
    std::free(reinterpret_cast<void*>(start));
  }
  p = Pool();
  if (g_trace) std::fclose(g_trace);
  g_trace = nullptr;
  g_stdlog = false;
}
