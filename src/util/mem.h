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
// mem:stats) and the pool with guard bands (mem:verify with the pool).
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

void memStats();
int memVerifyAll();
void memInit();
