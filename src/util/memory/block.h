// The string block pool.
//
// Many short texts that live and die together are carved from large chunks
// in 4-aligned parts; nothing is freed part by part, and destroying the pool
// frees every chunk at once. A chunk whose free rest falls to the waste
// threshold or below is closed and takes no more requests; a request larger
// than the chunk size gets a chunk of its own.
#pragma once

class Block {
 public:
  Block(int chunkSize, int wasteThreshold);
  ~Block();
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;

  // n bytes, 4-aligned; NULL for n of 0 or less.
  void* alloc(int n);
  // alloc with the bytes set to zero.
  void* calloc(int n);
  // A copy of at most n characters and a NUL; NULL for NULL text or n < 1.
  char* strndup(const char* text, int n);
  // A copy of the text; an empty or NULL text gives a fresh 1-byte "".
  char* strdup(const char* text);

 private:
  struct Chunk;
  Chunk* newChunk(int size);

  int chunkSize_;
  int wasteThreshold_;
  Chunk* closed_ = nullptr;  // newest first
  Chunk* open_ = nullptr;    // newest first
};

// Prints the process-wide counters of all pools on the standard output:
// "BLOCK: bl=<made>/<destroyed> ch=<made>/<freed> sp=<special> cl=<closed>
//  alloc=<bytes requested> waste o=<closed rests> c=<open rests at destruction>"
void Block_Stats();
