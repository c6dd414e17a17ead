#include "util/containers/hsh.h"

#include "util/memory/mem.h"
#include "util/text/str.h"

namespace {

struct Entry {
  void* key;
  void* data;
  Entry* next;
};

int order(int c) { return c == 0 ? 0 : (c < 0 ? 1 : 2); }

// The multiply-and-reduce of the default hash over bytes taken as signed
// chars. |h| stays below 2^24, so h * 127 + c fits in 32 bits.
template <class Fold>
int hashText(const char* text, int buckets, Fold fold) {
  if (!text || buckets < 1) return 0;
  int h = 0;
  for (const char* p = text; *p; ++p) {
    int c = static_cast<signed char>(fold(*p));
    h = (h * 127 + c) % 16777216;
  }
  // Bytes of 128 and above make h negative; the bucket must not be.
  int bucket = h % buckets;
  return bucket < 0 ? bucket + buckets : bucket;
}

}  // namespace

struct Hsh {
  int buckets;
  void* context;
  HshCompare compare;
  HshValue hash;
  HshDestroyCB destroy;
  Entry** heads;
};

namespace {

// The chain link that holds the key's entry, or the empty link at the end of
// its chain.
Entry** findLink(Hsh* t, const void* key) {
  int b = t->hash(key, t->context, t->buckets);
  // A caller's hash function may answer out of range; fold it back in.
  if (b < 0 || b >= t->buckets) {
    b %= t->buckets;
    if (b < 0) b += t->buckets;
  }
  Entry** link = &t->heads[b];
  while (*link && t->compare(key, (*link)->key, t->context) != 0) link = &(*link)->next;
  return link;
}

}  // namespace

int hshCBCompare(const void* key, const void* entryKey, void*) {
  return order(strCmp(static_cast<const char*>(key), static_cast<const char*>(entryKey)));
}

int hshCBCompareNoCase(const void* key, const void* entryKey, void*) {
  return order(strICmp(static_cast<const char*>(key), static_cast<const char*>(entryKey)));
}

int hshCBValue(const void* key, void*, int buckets) {
  return hashText(static_cast<const char*>(key), buckets, [](char c) { return c; });
}

int hshCBValueNoCase(const void* key, void*, int buckets) {
  // Upper-cases each byte on the fly instead of hashing an upper-cased copy.
  return hashText(static_cast<const char*>(key), buckets,
                  [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
}

void hshCBDestroyFree(void* key, void* data, void*) {
  memFree(key, "hshCBDestroyFree");
  memFree(data, "hshCBDestroyFree");
}

void hshCBDestroyFreeData(void*, void* data, void*) { memFree(data, "hshCBDestroyFreeData"); }

void hshCBDestroyFreeKey(void* key, void*, void*) { memFree(key, "hshCBDestroyFreeKey"); }

Hsh* hshCreate(int buckets, void* context, HshCompare compare, HshValue hash,
               HshDestroyCB destroy) {
  if (buckets < 1) buckets = 1;
  Hsh* t = static_cast<Hsh*>(memAlloc(sizeof(Hsh), "hshCreate"));
  t->buckets = buckets;
  t->context = context;
  t->compare = compare ? compare : hshCBCompare;
  t->hash = hash ? hash : hshCBValue;
  t->destroy = destroy;
  t->heads = static_cast<Entry**>(memCalloc(static_cast<int>(sizeof(Entry*)) * buckets, "hshCreate"));
  return t;
}

int hshAdd(Hsh* table, const void* key, void* data) {
  if (!table) return HSH_NOT_FOUND;
  Entry** link = findLink(table, key);
  if (*link) return HSH_PRESENT;
  Entry* e = static_cast<Entry*>(memAlloc(sizeof(Entry), "hshAdd"));
  *e = Entry{const_cast<void*>(key), data, nullptr};
  *link = e;
  return HSH_OK;
}

int hshLookup(Hsh* table, const void* key, void** data) {
  if (!table) return HSH_NOT_FOUND;
  Entry* e = *findLink(table, key);
  if (!e) return HSH_NOT_FOUND;
  if (data) *data = e->data;
  return HSH_OK;
}

int hshRemove(Hsh* table, const void* key) {
  if (!table) return HSH_NOT_FOUND;
  Entry** link = findLink(table, key);
  Entry* e = *link;
  if (!e) return HSH_NOT_FOUND;
  if (table->destroy) table->destroy(e->key, e->data, table->context);
  *link = e->next;
  memFree(e, "hshRemove");
  return HSH_OK;
}

void hshDestroy(Hsh* table) {
  if (!table) return;
  for (int b = 0; b < table->buckets; ++b) {
    for (Entry* e = table->heads[b]; e;) {
      Entry* next = e->next;
      if (table->destroy) table->destroy(e->key, e->data, table->context);
      memFree(e, "hshDestroy");
      e = next;
    }
  }
  memFree(table->heads, "hshDestroy");
  memFree(table, "hshDestroy");
}
