// Process heap set-up for the programs' long runs.
#pragma once

#include <cstddef>

// Reserves `bytes` of heap at the start of the process and asks the system
// to back it with transparent huge pages (where the kernel offers them on
// request), and keeps that much heap when blocks are freed. An analysis or
// a report run allocates tens of megabytes in small blocks: with 4 KB pages
// every new page costs a fault, which on virtual machines is most of the
// system time of a run. Without huge pages, or built with sanitizers (their
// allocators do not use the C library heap), nothing changes. Call once,
// first thing in main.
void heapPreferLargePages(std::size_t bytes);
