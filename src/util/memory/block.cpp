#include "util/memory/block.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "util/memory/mem.h"

namespace {

struct Counters {
  int poolsMade = 0;
  int poolsDestroyed = 0;
  int chunksMade = 0;
  int chunksFreed = 0;
  int special = 0;
  int closed = 0;
  long requested = 0;
  long wasteClosed = 0;
  long wasteOpen = 0;
};
Counters g_count;

// Open chunks too full for a request that stay open for smaller ones.
constexpr int kOpenChunksKept = 8;

}  // namespace

struct Block::Chunk {
  Chunk* next;
  char* data;
  int size;
  int used;
};

Block::Block(int chunkSize, int wasteThreshold)
    : chunkSize_(chunkSize > 0 ? chunkSize : 1), wasteThreshold_(wasteThreshold) {
  ++g_count.poolsMade;
}

Block::~Block() {
  for (Chunk* c = closed_; c;) {
    Chunk* next = c->next;
    memFree(c->data, "Block::~Block");
    delete c;
    ++g_count.chunksFreed;
    c = next;
  }
  for (Chunk* c = open_; c;) {
    Chunk* next = c->next;
    g_count.wasteOpen += chunkSize_ - c->used;
    memFree(c->data, "Block::~Block");
    delete c;
    ++g_count.chunksFreed;
    c = next;
  }
  ++g_count.poolsDestroyed;
}

Block::Chunk* Block::newChunk(int size) {
  ++g_count.chunksMade;
  return new Chunk{nullptr, static_cast<char*>(memAlloc(size, "Block::alloc")), size, 0};
}

void* Block::alloc(int n) {
  if (n <= 0) return nullptr;
  g_count.requested += n;

  if (n > chunkSize_) {
    Chunk* c = newChunk(n);
    c->used = n;
    c->next = closed_;
    closed_ = c;
    ++g_count.special;
    return c->data;
  }

  // First fit over the open chunks, newest first. A chunk too full for a
  // request stays open for smaller ones only among the first few walked;
  // further ones are closed, so that every allocation walks a short list
  // however many chunks the pool fills.
  Chunk** link = &open_;
  int walked = 0;
  while (*link && chunkSize_ - (*link)->used < n) {
    if (++walked <= kOpenChunksKept) {
      link = &(*link)->next;
      continue;
    }
    Chunk* full = *link;
    *link = full->next;
    full->next = closed_;
    closed_ = full;
    g_count.wasteClosed += chunkSize_ - full->used;
    ++g_count.closed;
  }
  if (!*link) {
    Chunk* c = newChunk(chunkSize_);
    c->next = open_;
    open_ = c;
    link = &open_;
  }
  Chunk* c = *link;
  void* result = c->data + c->used;
  // The smallest multiple of 4 above n: keeps every result 4-aligned and
  // leaves a spare byte after each one.
  c->used += (n / 4 + 1) * 4;

  int rest = chunkSize_ - c->used;
  if (rest <= wasteThreshold_) {
    *link = c->next;
    c->next = closed_;
    closed_ = c;
    g_count.wasteClosed += rest;
    ++g_count.closed;
  }
  return result;
}

void* Block::calloc(int n) {
  void* p = alloc(n);
  if (p) std::memset(p, 0, static_cast<size_t>(n));
  return p;
}

char* Block::strndup(const char* text, int n) {
  if (!text || n < 1) return nullptr;
  size_t len = strnlen(text, static_cast<size_t>(n));
  char* p = static_cast<char*>(alloc(n < INT_MAX ? n + 1 : INT_MAX));
  std::memcpy(p, text, len);
  p[len] = '\0';
  return p;
}

char* Block::strdup(const char* text) {
  if (!text || !*text) {
    char* p = static_cast<char*>(alloc(1));
    p[0] = '\0';
    return p;
  }
  size_t len = std::strlen(text);
  return strndup(text, static_cast<int>(len));
}

void Block_Stats() {
  std::printf("BLOCK: bl=%d/%d ch=%d/%d sp=%d cl=%d alloc=%ld waste o=%ld c=%ld\n",
              g_count.poolsMade, g_count.poolsDestroyed, g_count.chunksMade, g_count.chunksFreed,
              g_count.special, g_count.closed, g_count.requested, g_count.wasteClosed,
              g_count.wasteOpen);
}
