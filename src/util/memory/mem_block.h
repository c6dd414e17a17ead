// Block arenas: many small records carved from growing blocks and freed in
// one go. An arena is the address of its first block, which never changes:
// the header at that address always describes the newest block, whose older
// blocks follow through `next`.
//
// Requests are rounded up to whole pointer-size words and always gain at
// least one spare zero byte (a multiple of the word gains a whole word), so a
// record holding pointers is aligned and a text copied without its
// terminator is still terminated. Blocks grow from small (32 data bytes) to
// medium (256) to large (1024); a request above 1024 bytes gets an exact block
// of its own.
#pragma once

enum : int {
  MEM_BLOCK_EXACT = 0,
  MEM_BLOCK_SMALL = 1,
  MEM_BLOCK_MEDIUM = 2,
  MEM_BLOCK_LARGE = 3,
};

// The header in front of every block's data area.
struct mem_block {
  int kind;          // MEM_BLOCK_...
  mem_block* next;   // the older block, or NULL
  int free;          // data bytes still free in the described block
  char* nextFree;    // first free data byte
};

mem_block* mem_small_block_create();
mem_block* mem_medium_block_create();
mem_block* mem_large_block_create();
// A block of exactly size data bytes.
mem_block* mem_large_block_create_size(int size);
// Zero-filled bytes that live until the arena is destroyed; NULL for a NULL
// arena (or a size no block can hold).
void* mem_block_alloc(mem_block* arena, int size);
// Frees every block of the arena and sets *arena to NULL: 0, or 1 when there
// was no arena.
int mem_destroy_block(mem_block** arena);
