// zp: the command-line publisher.
#include "zp/zp.h"
#include "util/memory/heap.h"

int main(int argc, char** argv) {
  // Analysis and publishing runs allocate tens of megabytes in small blocks.
  heapPreferLargePages(64u << 20);
  zpMain(argc, argv);
}
