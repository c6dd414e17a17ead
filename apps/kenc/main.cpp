// kenc: the command-line analyzer and database tool.
#include "kenc/kenc.h"
#include "util/memory/heap.h"

int main(int argc, char** argv) {
  // Analysis and publishing runs allocate tens of megabytes in small blocks.
  heapPreferLargePages(64u << 20);
  kencMain(argc, argv);
}
