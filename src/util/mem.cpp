/*
 * Gives the tagged allocation calls a back end on the C library heap. Each allocating call ends in
 * memAlloc or memRealloc, and checked turns a NULL from malloc or realloc into a printed
 * out-of-memory report and a call of sysFatal. The text and number helpers build on memAlloc and
 * memCopy, and the tags appear only in that report. memInit, memStats and memVerifyAll do nothing
 * here.
 */
#include "util/mem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "util/sys.h"

// Provisional C-library back end; the pool, verify mode, trace and
// statistics come with the rest of the allocator.

namespace {

void* checked(void* p, int size, const char* tag) {
  if (!p) {
    std::printf("Fatal Error: Out of memory\n");
    std::printf("  on memory request of %d from %s\n", size, tag ? tag : "??");
    std::fflush(stdout);
    sysFatal();
  }
  return p;
}

}  // namespace

void memInit() {}

void* memAlloc(int size, const char* tag) {
  // A zero size gives NULL with no report, which is why memCalloc and memCopy test the block
  // before writing to it.
  if (size == 0) return nullptr;
  return checked(std::malloc(static_cast<unsigned>(size)), size, tag);
}

void* memCalloc(int size, const char* tag) {
  void* p = memAlloc(size, tag);
  if (p) std::memset(p, 0, static_cast<unsigned>(size));
  return p;
}

void* memCopy(const void* source, int size, const char* tag) {
  void* p = memAlloc(size, tag);
  if (p && source) std::memmove(p, source, static_cast<unsigned>(size));
  return p;
}

char* memString(const char* text, const char* tag) {
  if (!text) return nullptr;
  return static_cast<char*>(memCopy(text, static_cast<int>(std::strlen(text) + 1), tag));
}

char* memStringN(const char* text, int n, const char* tag) {
  if (!text) return nullptr;
  char* p = static_cast<char*>(memAlloc(n + 1, tag));
  // strncpy stops at the text's NUL and pads the rest with zeros, so a shorter text is copied
  // whole; p[n] ends a text of n characters or more.
  std::strncpy(p, text, static_cast<unsigned>(n));
  p[n] = '\0';
  return p;
}

char* memStringRealloc(char* block, const char* text, const char* tag) {
  if (!text) {
    memFree(block, tag);
    return nullptr;
  }
  int size = static_cast<int>(std::strlen(text) + 1);
  char* p = static_cast<char*>(memRealloc(block, size, tag));
  std::memcpy(p, text, static_cast<unsigned>(size));
  return p;
}

void* memRealloc(void* block, int size, const char* tag) {
  if (!block) return memAlloc(size, tag);
  if (size == 0) {
    memFree(block, tag);
    return nullptr;
  }
  return checked(std::realloc(block, static_cast<unsigned>(size)), size, tag);
}

void memFree(void* block, const char*) { std::free(block); }

void memFreeAny(void* block, const char*) { std::free(block); }

int* memInt(int value, const char* tag) {
  int* p = static_cast<int*>(memAlloc(sizeof(int), tag));
  *p = value;
  return p;
}

char* memLong(long value, const char* tag) {
  // 32 bytes hold any decimal 64-bit long, which needs at most 20 characters and the NUL.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld", value);
  return memString(buf, tag);
}

char* memULong(unsigned long value, const char* tag) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lu", value);
  return memString(buf, tag);
}

char* memFloat(double value, int precision, const char* tag) {
  // With no buffer, snprintf only returns the text's length: for 3.14159 and precision 2 that is 4
  // ("3.14"), so a 5-byte block is allocated and filled.
  int n = std::snprintf(nullptr, 0, "%.*f", precision, value);
  char* p = static_cast<char*>(memAlloc(n + 1, tag));
  std::snprintf(p, static_cast<unsigned>(n + 1), "%.*f", precision, value);
  return p;
}

void memZero(void* block, int size) {
  if (block && size > 0) std::memset(block, 0, static_cast<unsigned>(size));
}

int memCompare(const void* a, const void* b, int n) {
  return std::memcmp(a, b, static_cast<unsigned>(n));
}

void memMove(void* target, const void* source, int n) {
  if (n == 0 || !target || !source) return;
  std::memmove(target, source, static_cast<unsigned>(n));
}

void memStats() {}

int memVerifyAll() { return 0; }
