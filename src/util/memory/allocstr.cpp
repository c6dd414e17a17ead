/*
 * Keeps growable text buffers (Allocstr) and grows plain tagged texts, taking all memory from the
 * tagged allocator. Appends and prepends keep the capacity at least length + 1, so allocstrPeek
 * can write the NUL at buffer[length] without growing. allocstrDecode hands the buffer to the
 * caller and frees only the header, and allocstrAppendBuf consumes its second argument. The four
 * number conversions share one static buffer.
 */
#include "util/memory/allocstr.h"

#include <cstdio>
#include <cstring>

#include "util/memory/mem.h"

namespace {

// Floor on capacity, so a buffer made with minimum 0 still has room for the NUL that allocstrPeek
// writes at length 0.
constexpr int kMinCapacity = 10;

// Capacity after growth for a buffer that must hold `needed` bytes.
int grownCapacity(int needed) { return needed + (needed / 10 > 10 ? needed / 10 : 10); }

// Makes room for k more characters and the NUL that Peek/Decode write.
void reserve(Allocstr* s, int k, const char* tag) {
  int needed = s->length + k + 1;
  if (s->capacity >= needed) return;
  // Example: length 8, capacity 10 and 3 more characters give needed 12; the spare is max(1, 10) =
  // 10, so the capacity becomes 22. For needed 300 it becomes 330.
  s->capacity = grownCapacity(needed);
  // memRealloc may move the block, so a pointer from an earlier allocstrPeek no longer holds after
  // growth.
  s->buffer = static_cast<char*>(memRealloc(s->buffer, s->capacity, tag));
}

void append(Allocstr* s, const char* text, int n, const char* tag) {
  if (!s || !text || n <= 0) return;
  reserve(s, n, tag);
  std::memcpy(s->buffer + s->length, text, static_cast<std::size_t>(n));
  s->length += n;
}

// Inserts n characters in front. When the buffer must grow, a fresh buffer
// receives the prefix and then the old text; otherwise the text moves up.
void prepend(Allocstr* s, const char* text, int n, const char* tag) {
  if (!s || !text || n <= 0) return;
  int needed = s->length + n + 1;
  if (s->capacity < needed) {
    int capacity = grownCapacity(needed);
    auto* fresh = static_cast<char*>(memAlloc(capacity, tag));
    std::memcpy(fresh, text, static_cast<std::size_t>(n));
    std::memcpy(fresh + n, s->buffer, static_cast<std::size_t>(s->length));
    memFree(s->buffer, tag);
    s->buffer = fresh;
    s->capacity = capacity;
  } else {
    // memmove, because the old and new places of the text overlap; the text must move up before
    // the prefix is copied over its start.
    std::memmove(s->buffer + n, s->buffer, static_cast<std::size_t>(s->length));
    std::memcpy(s->buffer, text, static_cast<std::size_t>(n));
  }
  s->length += n;
}

int length(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

// Appends n characters to a plain tagged text, reallocating it to fit.
void textAppend(char** text, const char* addition, int n, const char* tag) {
  if (!text || !addition || n < 0) return;
  // length gives 0 for NULL, and memRealloc on NULL allocates. For "ab" plus "cd", the block
  // becomes 5 bytes holding "abcd" and the NUL.
  int old = length(*text);
  *text = static_cast<char*>(memRealloc(*text, old + n + 1, tag));
  std::memcpy(*text + old, addition, static_cast<std::size_t>(n));
  (*text)[old + n] = '\0';
}

// The buffer shared by the number conversions.
char g_number[1024];

}  // namespace

Allocstr* allocstrNewMin(int minimum) {
  auto* s = static_cast<Allocstr*>(memAlloc(sizeof(Allocstr), "allocstrNewMin"));
  s->capacity = minimum > kMinCapacity ? minimum : kMinCapacity;
  s->length = 0;
  s->buffer = static_cast<char*>(memAlloc(s->capacity, "allocstrNewMin"));
  return s;
}

Allocstr* allocstrNew() { return allocstrNewMin(0); }

Allocstr* allocstrReset(Allocstr* s) {
  if (!s) return allocstrNew();
  s->length = 0;
  return s;
}

void allocstrAppend(Allocstr* s, const char* text) {
  append(s, text, length(text), "allocstrAppend");
}

void allocstrAppendN(Allocstr* s, const char* text, int n) {
  append(s, text, n, "allocstrAppendN");
}

void allocstrAppendChar(Allocstr* s, int c) {
  char ch = static_cast<char>(c);
  append(s, &ch, 1, "allocstrAppendChar");
}

void allocstrAppendInt(Allocstr* s, int value) {
  char text[16];
  int n = std::snprintf(text, sizeof text, "%d", value);
  append(s, text, n, "allocstrAppend");
}

void allocstrAppendBuf(Allocstr* s, Allocstr* other) {
  if (!other) return;
  // other is deleted even when s is NULL, so the call takes ownership of any non-NULL other.
  if (s) append(s, other->buffer, other->length, "allocstrAppend");
  allocstrDelete(other);
}

void allocstrPrepend(Allocstr* s, const char* text) {
  prepend(s, text, length(text), "allocstrPrepend");
}

void allocstrPrependChar(Allocstr* s, int c) {
  char ch = static_cast<char>(c);
  prepend(s, &ch, 1, "allocstrPrependChar");
}

char* allocstrPeek(Allocstr* s) {
  if (!s) return nullptr;
  // In range because the capacity stays at least length + 1. The NUL is not counted in length, so
  // later appends overwrite it.
  s->buffer[s->length] = '\0';
  return s->buffer;
}

int allocstrLength(const Allocstr* s) { return s ? s->length : 0; }

char* allocstrDecode(Allocstr* s) {
  char* text = allocstrPeek(s);
  // Only the header is freed; the returned text must later go to memFree.
  memFree(s, "allocstrDecode");
  return text;
}

Allocstr* allocstrDelete(Allocstr* s) {
  if (!s) return nullptr;
  memFree(s->buffer, "allocstrDelete");
  memFree(s, "allocstrDelete");
  return nullptr;
}

void allocstrTextAppend(char** text, const char* addition) {
  textAppend(text, addition, length(addition), "allocstrTextAppend");
}

void allocstrTextAppendChar(char** text, int c) {
  char ch = static_cast<char>(c);
  textAppend(text, &ch, 1, "allocstrTextAppendChar");
}

void allocstrTextAppendN(char** text, const char* addition, int n) {
  textAppend(text, addition, n, "allocstrTextAppendN");
}

void allocstrTextPrepend(char** text, const char* prefix) {
  if (!text || !prefix) return;
  int n = length(prefix);
  int old = length(*text);
  // A fresh block rather than a resize, because the old text must land after the prefix. The old
  // text is freed only once it is copied.
  auto* fresh = static_cast<char*>(memAlloc(n + old + 1, "allocstrTextPrepend"));
  std::memcpy(fresh, prefix, static_cast<std::size_t>(n));
  if (old) std::memcpy(fresh + n, *text, static_cast<std::size_t>(old));
  fresh[n + old] = '\0';
  memFree(*text, "allocstrTextPrepend");
  *text = fresh;
}

const char* allocstrStrInt(int value) {
  std::snprintf(g_number, sizeof g_number, "%d", value);
  return g_number;
}

const char* allocstrStrHex(unsigned value) {
  std::snprintf(g_number, sizeof g_number, "0x%x", value);
  return g_number;
}

const char* allocstrStrReal(double value) {
  std::snprintf(g_number, sizeof g_number, "%g", value);
  return g_number;
}

const char* allocstrStrBinary(unsigned value) {
  char* p = g_number;
  *p++ = '0';
  *p++ = 'b';
  // Leading zero bits are skipped down to bit 0, so 0 gives "0b0" and 5 gives "0b101".
  int top = 31;
  while (top > 0 && !(value >> top & 1u)) --top;
  for (int bit = top; bit >= 0; --bit) *p++ = (value >> bit & 1u) ? '1' : '0';
  *p = '\0';
  return g_number;
}
