/*
 * Gives the project layer typed access to a store's blocks, where each kind means the first block
 * of that kind the store collects. Such a block can be tested, copied out, or replaced by writing
 * the new one before the old one is freed. The store's format is sorted as version 3,
 * multi-language or single-language, in that order of tests.
 */
#include "kdb/kdb_pblock.h"

#include "kdb/kdb_store.h"

namespace {

KdbBlock* firstBlock(KdbStore* store, int kind) {
  std::vector<KdbBlock*> blocks;
  kdb_sBlockCollectAll(store, blocks, kind);
  return blocks.empty() ? nullptr : blocks.front();
}

}  // namespace

KdbProjectFormat kdbProjectStoreFormat(KdbStore* store) {
  if (!store) return KdbFormat_None;
  if (kdb_sDbIsV3(store)) return KdbFormat_V3;
  if (kdb_sDbIsMultiLanguage(store)) return KdbFormat_Multi;
  if (kdb_sDbIsSingleLanguage(store)) return KdbFormat_Single;
  return KdbFormat_None;
}

// Returns 1 for no store or no block. A zero-size block loads as 0 with an empty payload, and an
// unreadable one gives Kdb_DBCorrupt; the payload is still empty then, since it was cleared first.
int kdbProjectBlockLoad(KdbStore* store, int kind, std::vector<unsigned char>& payload) {
  payload.clear();
  KdbBlock* block = store ? firstBlock(store, kind) : nullptr;
  if (!block) return 1;
  const int size = kdb_sBlockSize(block);
  if (size <= 0) return 0;
  const unsigned char* bytes = kdb_sBlockRead(block, 0, size);
  if (!bytes) return Kdb_DBCorrupt;
  payload.assign(bytes, bytes + size);
  return 0;
}

int kdbProjectBlockExists(KdbStore* store, int kind) { return store && firstBlock(store, kind) ? 1 : 0; }

int kdbProjectBlockReplace(KdbStore* store, int kind, const std::vector<unsigned char>& payload) {
  KdbBlock* old = firstBlock(store, kind);
  // The new block goes in first: until it is safely written the old one stays.
  if (!kdb_sBlockCreate(store, payload.data(), static_cast<int>(payload.size()), kind)) return Kdb_DBUnableWrite;
  if (old) kdb_sBlockFree(old);
  return 0;
}

int kdbProjectWriteBegin(KdbStore* store) { return kdb_sDbWriteBegin(store); }

void kdbProjectWriteEnd(KdbStore* store) { kdb_sDbWriteEnd(store); }
