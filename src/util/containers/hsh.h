// Hash tables: chained, with a bucket count fixed at creation. Every callback
// receives the table's context.
//
// Comparators answer 0 when the keys are equal (1 before, 2 after). The hash
// function gives the bucket of a key for a given bucket count.
//
// Statuses: 0 done, 100 key already present (hshAdd), 101 key absent
// (hshLookup, hshRemove).
#pragma once

struct Hsh;

using HshCompare = int (*)(const void* key, const void* entryKey, void* context);
using HshValue = int (*)(const void* key, void* context, int buckets);
using HshDestroyCB = void (*)(void* key, void* data, void* context);

enum : int {
  HSH_OK = 0,
  HSH_PRESENT = 100,
  HSH_NOT_FOUND = 101,
};

// Ready-made callbacks. hshCBCompare and hshCBValue are the defaults.
int hshCBCompare(const void* key, const void* entryKey, void* context);
int hshCBCompareNoCase(const void* key, const void* entryKey, void* context);
// h = (h * 127 + c) kept to the signed remainder of 2^24, c each byte as a
// signed char; the bucket is h modulo the bucket count, never negative.
int hshCBValue(const void* key, void* context, int buckets);
// hshCBValue of the key in upper case.
int hshCBValueNoCase(const void* key, void* context, int buckets);
void hshCBDestroyFree(void* key, void* data, void* context);
void hshCBDestroyFreeData(void* key, void* data, void* context);
void hshCBDestroyFreeKey(void* key, void* data, void* context);

// A bucket count below 1 is taken as 1.
Hsh* hshCreate(int buckets, void* context, HshCompare compare, HshValue hash,
               HshDestroyCB destroy);
// 0: appended to the end of the key's chain; 100: an equal key is present.
int hshAdd(Hsh* table, const void* key, void* data);
// 0 with the data stored in *data (when data is not NULL), 101 absent.
int hshLookup(Hsh* table, const void* key, void** data);
// 0: the entry goes to the destroy callback and is freed; 101 absent.
int hshRemove(Hsh* table, const void* key);
// NULL-safe.
void hshDestroy(Hsh* table);
