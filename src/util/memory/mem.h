// The tagged allocator.
//
// Every heap block of the procedural modules is obtained, resized and released
// here, and every call names its caller in a tag ("lsCreate", "strReplace"),
// shown in the allocation trace and in the out-of-memory message. Out of
// memory is never returned: it prints "Fatal Error: Out of memory" and ends
// the process through sysFatal.
//
// Back ends, chosen by debug flags before the first allocation: the C library
// heap (default, mem:allocsys), the module's own pool (mem:allocsys=off or
// mem:stats; util/sysmem.h) and the pool with guard bands (mem:verify with the
// pool). mem:trace writes one line per call to the trace file ("log.txt"
// under mem:stdlog, else a name asked for on standard input). Addresses in
// the trace and in the messages are printed in full pointer width (x%lX).
//
// Sizes are signed; 0 yields NULL without allocating and a negative size is
// a request no back end can meet, so it ends in the out-of-memory stop.
#pragma once

void* memAlloc(int size, const char* tag);
void* memCalloc(int size, const char* tag);
void* memCopy(const void* source, int size, const char* tag);
char* memString(const char* text, const char* tag);
char* memStringN(const char* text, int n, const char* tag);
char* memStringRealloc(char* block, const char* text, const char* tag);
void* memRealloc(void* block, int size, const char* tag);
void memFree(void* block, const char* tag);
void memFreeAny(void* block, const char* tag);

int* memInt(int value, const char* tag);
char* memLong(long value, const char* tag);
char* memULong(unsigned long value, const char* tag);
char* memFloat(double value, int precision, const char* tag);

void memZero(void* block, int size);
int memCompare(const void* a, const void* b, int n);
void memMove(void* target, const void* source, int n);

void memStats();       // prints the pool statistics line under mem:stats
int memVerifyAll();    // verify mode: 1 at the first corrupt guard, else 0
void memInit();        // binds the flags once; every operation calls it

// Forgets the allocator's state and its pool (whose blocks all become
// invalid), so that the next call binds the flags afresh and picks its back
// end again. Blocks obtained before must not be passed to the allocator
// afterwards. For tests only, typically in a child process.
void memResetForTest();
